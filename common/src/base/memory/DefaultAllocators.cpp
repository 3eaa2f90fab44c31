#include "common/src/base/memory/DefaultAllocators.h"

#include "common/src/base/InstanceManager.h"
#include "common/src/base/memory/HeapAllocator.h"

#include <atomic>
#include <new>

namespace vek
{
namespace
{
const int KindCount = AllocatorFrameworkObject + 1;

// All null at load; each slot is created on first use and torn down at unload.
std::atomic<Allocator*> table[KindCount] = {};

// The framework-object allocator lives in static storage and is constructed in place.
alignas(HeapAllocator) unsigned char heapStorage[sizeof(HeapAllocator)];

Allocator* CreateHeapAllocator()
{
    return new (heapStorage) HeapAllocator;
}

void DestroyHeapAllocator()
{
    if (Allocator* heap = InstanceManager::Take(table[AllocatorFrameworkObject]))
    {
        static_cast<HeapAllocator*>(heap)->~HeapAllocator();
    }
}
} // namespace

Allocator* GetAllocator(int kind)
{
    if (kind < 0 || kind >= KindCount)
    {
        return nullptr;
    }
    if (Allocator* allocator = table[kind].load(std::memory_order_acquire))
    {
        return allocator;
    }
    switch (kind)
    {
    case AllocatorFrameworkObject:
        return InstanceManager::Get(table[kind], InstanceManager::SingletonFrameworkObjectAllocator,
                                    &CreateHeapAllocator, &DestroyHeapAllocator);
    case AllocatorGeneral:
        // Until the page allocators exist, the general allocator is the heap allocator.
        return GetAllocator(AllocatorFrameworkObject);
    default:
        return nullptr;
    }
}

} // namespace vek

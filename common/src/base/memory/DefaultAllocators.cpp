#include "common/src/base/memory/DefaultAllocators.h"

#include "common/src/base/memory/HeapAllocator.h"

#include <atomic>
#include <mutex>
#include <new>

namespace vek
{
namespace
{
// The heap allocator lives in static storage and is constructed in place on first use, so
// loading the library runs no constructor.
alignas(HeapAllocator) unsigned char heapStorage[sizeof(HeapAllocator)];
std::atomic<Allocator*> heapAllocator{nullptr};
std::once_flag heapCreated;

Allocator* FrameworkObjectAllocator()
{
    Allocator* allocator = heapAllocator.load(std::memory_order_acquire);
    if (allocator != nullptr)
    {
        return allocator;
    }
    std::call_once(heapCreated, [] {
        heapAllocator.store(new (heapStorage) HeapAllocator, std::memory_order_release);
    });
    return heapAllocator.load(std::memory_order_acquire);
}
} // namespace

Allocator* GetAllocator(int kind)
{
    switch (kind)
    {
    case AllocatorFrameworkObject:
    // Until the page allocators exist, the general allocator is the heap allocator.
    case AllocatorGeneral:
        return FrameworkObjectAllocator();
    default:
        return nullptr;
    }
}

} // namespace vek

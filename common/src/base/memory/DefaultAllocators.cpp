/*
 * Creates the default allocators on demand and hands them out by slot number. A lookup first reads
 * the shared table, and on an empty slot it passes that slot's create and destroy functions to
 * InstanceManager. Creation nests through the same lookup: the general allocator fetches the pool
 * and the packed allocator, and all three take their memory from the framework-object allocator,
 * which sits in static storage and so needs no other allocator.
 */
#include "common/src/base/memory/DefaultAllocators.h"

#include "common/src/base/InstanceManager.h"
#include "common/src/base/memory/HeapAllocator.h"
#include "common/src/base/memory/HybridAllocator.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PoolAllocator.h"

#include <atomic>
#include <new>

namespace vek
{
namespace
{
// The framework-object kind has the highest value, 4, so the table has five slots; a kind added
// after it must move this bound.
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
        // Only the destructor runs: the storage is static and must not be freed.
        static_cast<HeapAllocator*>(heap)->~HeapAllocator();
    }
}

// The page allocators are objects of the framework-object allocator.
template <class T, class... Arguments> Allocator* CreateInFrameworkMemory(Arguments... arguments)
{
    void* block = AllocOrThrow(GetAllocator(AllocatorFrameworkObject), sizeof(T));
    try
    {
        return new (block) T(arguments...);
    }
    catch (...)
    {
        // A throwing constructor leaves no object to destroy, so only the raw block goes back
        // before the exception continues.
        GetAllocator(AllocatorFrameworkObject)->Free(block);
        throw;
    }
}

template <int Kind> void DestroyInFrameworkMemory()
{
    if (Allocator* allocator = InstanceManager::Take(table[Kind]))
    {
        // Placement new built the object, so destroying it and freeing its block are separate
        // steps; the virtual destructor reaches the concrete class.
        allocator->~Allocator();
        if (Allocator* heap = GetAllocator(AllocatorFrameworkObject))
        {
            heap->Free(allocator);
        }
    }
}

Allocator* CreatePool()
{
    return CreateInFrameworkMemory<PoolAllocator>(static_cast<PageManager*>(nullptr));
}

Allocator* CreatePacked()
{
    return CreateInFrameworkMemory<PackedAllocator>("BigAlloc", 256u,
                                                    static_cast<PageManager*>(nullptr));
}

// The general allocator: the pool, then "BigAlloc" for what the pool does not take.
Allocator* CreateHybrid()
{
    Allocator* pool = GetAllocator(AllocatorPool);
    Allocator* packed = GetAllocator(AllocatorPacked);
    if (pool == nullptr || packed == nullptr)
    {
        return nullptr;
    }
    // Neither part is owned (both flags are false), because each has its own slot and destroy
    // function and would otherwise be destroyed twice.
    return CreateInFrameworkMemory<HybridAllocator>(pool, false, packed, false,
                                                    static_cast<PageManager*>(nullptr));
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
    case AllocatorPool:
        return InstanceManager::Get(table[kind], InstanceManager::SingletonPoolAllocator,
                                    &CreatePool, &DestroyInFrameworkMemory<AllocatorPool>);
    case AllocatorPacked:
        return InstanceManager::Get(table[kind], InstanceManager::SingletonPackedAllocator,
                                    &CreatePacked, &DestroyInFrameworkMemory<AllocatorPacked>);
    case AllocatorGeneral:
        return InstanceManager::Get(table[kind], InstanceManager::SingletonGeneralAllocator,
                                    &CreateHybrid, &DestroyInFrameworkMemory<AllocatorGeneral>);
    // AllocatorNone (3) is in range but has no creator, so it ends here.
    default:
        return nullptr;
    }
}

} // namespace vek

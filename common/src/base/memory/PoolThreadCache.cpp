#include "common/src/base/memory/PoolThreadCache.h"

#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/PoolAllocator.h"
#include "platform/ModuleUnload.h"
#include "platform/OwnerLock.h"
#include "platform/ThreadExit.h"

#include <new>
#include <thread>

namespace vek
{
namespace
{
// Constant-initialised, so it needs no construction: caches are made on any thread at any time.
std::atomic<bool> allLocked{false};
bool prepared; // under LockAll
// Set once, under LockAll; read by every thread that makes or drops a cache.
std::atomic<bool> hookInstalled{false};

void RemoveHook()
{
    platform::RemoveThreadExitHook();
}

// The thread-exit hook gets the thread's first cache, which leads to the others.
void RememberChain(PoolThreadCache* first)
{
    if (hookInstalled.load(std::memory_order_acquire))
    {
        platform::SetThreadExitValue(first);
    }
}

void Release(PoolThreadCache* cache)
{
    // After the runtime's teardown the framework-object allocator is gone; the process is
    // ending and the cache is left to it.
    if (Allocator* heap = GetAllocator(AllocatorFrameworkObject))
    {
        cache->~PoolThreadCache();
        heap->Free(cache);
    }
}
} // namespace

void PoolThreadCache::LockAll()
{
    while (allLocked.exchange(true, std::memory_order_acquire))
    {
        std::this_thread::yield();
    }
}

void PoolThreadCache::UnlockAll()
{
    allLocked.store(false, std::memory_order_release);
}

PoolCachedBlock* PoolThreadCache::Detach(unsigned int index, uint32_t count)
{
    List& list = lists[index];
    PoolCachedBlock* first = list.head;
    PoolCachedBlock* last = nullptr;
    uint32_t taken = 0;
    for (PoolCachedBlock* block = first; block != nullptr && taken < count; block = block->next)
    {
        last = block;
        ++taken;
    }
    if (last == nullptr)
    {
        return nullptr;
    }
    list.head = last->next;
    list.count -= taken;
    last->next = nullptr;
    return first;
}

void PoolThreadCache::ReleaseOrphans()
{
    PoolThreadCache** link = &chain;
    while (PoolThreadCache* cache = *link)
    {
        if (cache->pool.load(std::memory_order_acquire) == nullptr)
        {
            *link = cache->nextOfThread;
            if (current == cache)
            {
                current = nullptr;
            }
            Release(cache);
            continue;
        }
        link = &cache->nextOfThread;
    }
    RememberChain(chain);
}

PoolThreadCache* PoolThreadCache::Find(uint64_t serial)
{
    if (PoolThreadCache* cache = Last(serial))
    {
        return cache;
    }
    // Caches whose pool is gone are freed on the way.
    ReleaseOrphans();
    for (PoolThreadCache* cache = chain; cache != nullptr; cache = cache->nextOfThread)
    {
        if (cache->serial == serial)
        {
            current = cache;
            return cache;
        }
    }
    return nullptr;
}

PoolThreadCache* PoolThreadCache::Create(PoolAllocator* pool, uint64_t serial)
{
    Allocator* heap = GetAllocator(AllocatorFrameworkObject);
    void* memory = heap != nullptr ? heap->Malloc(sizeof(PoolThreadCache)) : nullptr;
    if (memory == nullptr)
    {
        return nullptr;
    }
    PoolThreadCache* cache = new (memory) PoolThreadCache;
    cache->serial = serial;
    cache->access.Initialize();
    cache->rising = 0;
    cache->highestBlocks = cache->highestBytes = 0;
    cache->lockedAddsSeen = pool->LockedAdds();
    for (unsigned int i = 0; i < ClassCount; ++i)
    {
        cache->lists[i] = List{nullptr, 0};
        cache->handedOut[i].store(0, std::memory_order_relaxed);
        cache->highest[i] = 0;
        cache->settled[i] = 0;
    }
    cache->previousInPool = cache->nextInPool = nullptr;
    cache->pool.store(pool, std::memory_order_relaxed);

    LockAll();
    if (!prepared)
    {
        prepared = true;
        // Before the first cache's lock is used.
        platform::OwnerLock::Prepare();
        // Without the hook a thread's cached blocks stay where they are when it ends; the pool
        // still takes them back for its reports and at its end.
        if (platform::InstallThreadExitHook(&ThreadEnded))
        {
            hookInstalled.store(true, std::memory_order_release);
            platform::CallAtModuleUnload(&RemoveHook);
        }
    }
    UnlockAll();
    cache->nextOfThread = chain;
    chain = cache;
    current = cache;
    RememberChain(chain);
    return cache;
}

void PoolThreadCache::ThreadEnded(void* caches)
{
    current = nullptr;
    chain = nullptr;
    PoolThreadCache* cache = static_cast<PoolThreadCache*>(caches);
    while (cache != nullptr)
    {
        PoolThreadCache* next = cache->nextOfThread;
        LockAll();
        if (PoolAllocator* pool = cache->pool.load(std::memory_order_acquire))
        {
            pool->Retire(cache);
        }
        UnlockAll();
        Release(cache);
        cache = next;
    }
}

} // namespace vek

#pragma once

#include "platform/OwnerLock.h"
#include "platform/ThreadLocal.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace vek
{

class PoolAllocator;

// A free block kept in a thread's cache; its first word links the next one.
struct PoolCachedBlock
{
    PoolCachedBlock* next;
};

// One thread's free blocks of one pool, a short list per size class, which the thread hands out
// and takes back without the pool's lock; the pool fills and drains the lists in batches under
// its lock. Every other thread that needs the blocks back (a dump, a report, a statistics read)
// takes the cache's own lock, which its thread holds only for a push or a pop.
//
// A cache belongs to its thread, which frees it when it ends (the thread-exit hook) or once its
// pool is gone; the pool lists the caches of its live threads.
class PoolThreadCache
{
public:
    static constexpr unsigned int ClassCount = 16;
    // The block size of class `index`: 16 bytes apart, from 16.
    static constexpr uint32_t SlotSize(unsigned int index) { return 16 * (index + 1); }

    // The calling thread's cache it used last, if it is for the pool numbered `serial`.
    static PoolThreadCache* Last(uint64_t serial)
    {
        PoolThreadCache* cache = current;
        return cache != nullptr && cache->serial == serial ? cache : nullptr;
    }
    // The calling thread's cache for the pool numbered `serial`; null when it has none yet.
    static PoolThreadCache* Find(uint64_t serial);
    // Frees the calling thread's caches whose pool is gone. A pool's end calls it, so that the
    // thread that ends a pool (a module's unload, whose thread-exit hook goes with it) keeps none.
    static void ReleaseOrphans();
    // A new cache of the calling thread for `pool`, not yet listed by the pool; null without
    // memory.
    static PoolThreadCache* Create(PoolAllocator* pool, uint64_t serial);

    // The thread holds its cache's lock around every push and pop; another thread holds it
    // while it takes the blocks back. See platform::OwnerLock for why the thread's way is cheap.
    void Lock() { access.OwnerEnter(); }
    void Unlock() { access.OwnerLeave(); }
    void LockFromOther() { access.OtherEnter(); }
    void UnlockFromOther() { access.OtherLeave(); }

    // Pops a block of class `index` (the cache's lock held); null when there is none.
    void* Pop(unsigned int index)
    {
        PoolCachedBlock* block = lists[index].head;
        if (block != nullptr)
        {
            lists[index].head = block->next;
            --lists[index].count;
        }
        return block;
    }
    // Pushes a block of class `index` (the cache's lock held); returns how many it now holds.
    uint32_t Push(unsigned int index, void* p)
    {
        PoolCachedBlock* block = static_cast<PoolCachedBlock*>(p);
        block->next = lists[index].head;
        lists[index].head = block;
        return ++lists[index].count;
    }
    // Puts a chain of `count` blocks of class `index`, `first` to `last`, in front (the cache's
    // lock held).
    void Attach(unsigned int index, PoolCachedBlock* first, PoolCachedBlock* last, uint32_t count)
    {
        last->next = lists[index].head;
        lists[index].head = first;
        lists[index].count += count;
    }
    // Takes up to `count` blocks of class `index` off the list (the cache's lock held), as a
    // chain ending in null.
    PoolCachedBlock* Detach(unsigned int index, uint32_t count);

    // Blocks of class `index` this thread handed to its host, less those it took back, counted
    // since the cache was made; it wraps, so only differences mean anything. Only the thread
    // writes it.
    void CountHandedOut(unsigned int index, int32_t change)
    {
        handedOut[index].store(handedOut[index].load(std::memory_order_relaxed) + change,
                               std::memory_order_relaxed);
        if (change > 0)
        {
            rising |= 1u << index;
        }
    }
    uint32_t HandedOut(unsigned int index) const
    {
        return handedOut[index].load(std::memory_order_relaxed);
    }
    // Whether a count rose since the last TakeTurn: the use of the pool can only peak where a
    // rise turns into a fall, so that is where the pool takes the counts in.
    bool Rising() const { return rising != 0; }
    bool TakeTurn()
    {
        const bool turned = rising != 0;
        rising = 0;
        return turned;
    }
    // Whether this thread holds more blocks, more bytes, or more blocks of a class that rose,
    // than at any time the pool took its counts in since `lockedAdds` (the pool's count of
    // blocks handed out under its lock) was what it is: only then can its turn raise a peak.
    // With one thread that is exact; with several, what the others hold changes meanwhile and
    // is taken in at their turns. Only the thread calls these.
    bool BeyondTakenIn(uint32_t lockedAdds) const
    {
        if (lockedAdds != lockedAddsSeen)
        {
            return true;
        }
        for (uint32_t classes = rising; classes != 0; classes &= classes - 1)
        {
            const unsigned int index = static_cast<unsigned int>(__builtin_ctz(classes));
            if (Held(index) > highest[index])
            {
                return true;
            }
        }
        int64_t blocks = 0;
        int64_t bytes = 0;
        Totals(blocks, bytes);
        return blocks > highestBlocks || bytes > highestBytes;
    }
    // The pool has just taken this thread's counts in (its lock held).
    void TakenIn(uint32_t lockedAdds)
    {
        lockedAddsSeen = lockedAdds;
        int64_t blocks = 0;
        int64_t bytes = 0;
        Totals(blocks, bytes);
        highestBlocks = std::max(highestBlocks, blocks);
        highestBytes = std::max(highestBytes, bytes);
        for (unsigned int index = 0; index < ClassCount; ++index)
        {
            highest[index] = std::max(highest[index], Held(index));
        }
    }

    // Serialises the making and ending of caches with the end of pools: held while a thread's
    // ending gives its blocks back, and while a pool lets go of its caches.
    static void LockAll();
    static void UnlockAll();

private:
    struct List
    {
        PoolCachedBlock* head;
        uint32_t count;
    };

    PoolThreadCache() = default;
    static void ThreadEnded(void* chain);

    // Constant-initialised inline variables: reading them calls no initialisation function.
    static inline thread_local PoolThreadCache* current HWPROBE_STATIC_TLS = nullptr;
    static inline thread_local PoolThreadCache* chain HWPROBE_STATIC_TLS = nullptr;

    // What the thread touches on every call comes first, away from the pool's part.
    uint64_t serial;
    platform::OwnerLock access;
    uint32_t rising;
    List lists[ClassCount];
    std::atomic<uint32_t> handedOut[ClassCount];
    // What the thread handed out less what it took back since the cache was made, of class
    // `index`, and of all classes in blocks and bytes; summed where the thread turns, so that
    // handing out and taking back count nothing more.
    int32_t Held(unsigned int index) const { return static_cast<int32_t>(HandedOut(index)); }
    void Totals(int64_t& blocks, int64_t& bytes) const
    {
        for (unsigned int index = 0; index < ClassCount; ++index)
        {
            blocks += Held(index);
            bytes += int64_t(Held(index)) * SlotSize(index);
        }
    }

    // The highest of those counts at a time the pool took them in.
    int64_t highestBlocks;
    int64_t highestBytes;
    int32_t highest[ClassCount];
    uint32_t lockedAddsSeen;
    // The thread's caches of other pools.
    PoolThreadCache* nextOfThread;
    char separation[64];

public:
    // The pool's part, under the pool's lock: the counts it has taken in, and its list.
    uint32_t settled[ClassCount];
    PoolThreadCache* previousInPool;
    PoolThreadCache* nextInPool;
    // Null once the pool is gone (set while LockAll is held).
    std::atomic<PoolAllocator*> pool;
};

} // namespace vek

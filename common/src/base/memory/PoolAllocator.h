#pragma once

#include "common/src/base/memory/Allocator.h"
#include "common/src/base/memory/AllocatorStatistics.h"
#include "common/src/base/memory/PoolAllocatorPage.h"
#include "common/src/base/memory/PoolThreadCache.h"
#include "platform/RecursiveLock.h"

#include <atomic>

namespace vek
{

class PageManager;

// Small blocks (1 to 256 bytes) in sixteen size classes of 16 to 256 bytes. Each class cuts
// single pages from the page manager into equal slots; a block's page, and so its class, is
// found by masking its address, so blocks carry no header.
//
// The general allocator comes in through the Cached operations: each thread keeps a short list
// of free blocks per class (PoolThreadCache) that it hands out and takes back without the lock,
// and fills and drains in batches under it. Blocks cached there count as free: the statistics
// take in every thread's counts whenever they are read or dumped and wherever one thread's use
// turns from rising to falling above all it held before (where a peak can be), and every
// reading of the pages (a dump, the statistics, the end of the pool) first takes the cached
// blocks back into their pages.
class PoolAllocator : public Allocator
{
public:
    static constexpr unsigned int ClassCount = 16;
    static constexpr uint32_t MaxSize = 256;

    // `pages` is the page manager to take pages from (the process's one when null).
    explicit PoolAllocator(PageManager* pages = nullptr);
    ~PoolAllocator() override;

    void* Malloc(uint32_t size) override;
    void Free(void* p) override;
    void FreeAll() override;
    void* Realloc(void* p, uint32_t size) override;
    void DumpStatistics(uint32_t flags, const uint32_t* from, const uint32_t* to,
                        DebuggerStream* stream, const char* title) override;
    uint32_t GetMaxAllocSize() override;
    int GetCategory() override;
    void* MoveTo(Allocator* target, void* p, uint32_t size) override;
    void* MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t tag, const char* file,
                      unsigned long line) override;

    // Through the calling thread's cache, for the general allocator. A block from either way in
    // may leave by the other, on any thread.
    void* MallocCached(uint32_t size);
    void FreeCached(void* p);
    void* ReallocCached(void* p, uint32_t size);

    // The current and peak usage of one class, and of all classes together, with every thread's
    // cached blocks back in their pages.
    AllocatorStatistics ClassStatistics(unsigned int index);
    AllocatorStatistics TotalStatistics();

    // How many blocks the pool handed out under its lock (not through a cache) so far; it wraps.
    uint32_t LockedAdds() const { return lockedAdds.load(std::memory_order_relaxed); }

    // Every thread's cached blocks back into their pages, in every pool (for readings of the
    // page manager).
    static void ReclaimEveryCache();
    // A thread's end: its cached blocks back into their pages, its cache off the list. Called
    // with PoolThreadCache::LockAll held.
    void Retire(PoolThreadCache* cache);

    // The class serving `size` bytes; 0 bytes are served as 1.
    static unsigned int ClassOf(uint32_t size);
    // Whether a Realloc to `size` bytes keeps a block of a `slotSize` slot where it is, and
    // whether the slot holds `size` bytes at all.
    static bool KeepsInPlace(uint32_t slotSize, uint32_t size);
    static bool Fits(uint32_t slotSize, uint32_t size);

private:
    struct PageList
    {
        PoolAllocatorPage* head;
        PoolAllocatorPage* tail;

        void Append(PoolAllocatorPage* page);
        void Unlink(PoolAllocatorPage* page);
    };

    struct SizeClass
    {
        AllocatorStatistics stats;
        PageList partial;
        PageList full;
        uint32_t slotSize;
    };

    SizeClass& ClassOfPage(const PoolAllocatorPage* page)
    {
        return classes[page->slotSize / 16 - 1];
    }
    // The page that serves class `index`: its first partial page, a new page, or (when the page
    // manager refuses) the first partial page of a bigger class. Null when there is none.
    PoolAllocatorPage* PageFor(unsigned int index);
    // The first partial page of class `index`, or a new one; null when the page manager refuses.
    PoolAllocatorPage* PageOfClass(unsigned int index);
    // A slot of `page`, and the page's move to `full` when that was its last; no statistics.
    void* TakeBlock(PoolAllocatorPage* page);
    // A slot back into its page, which moves to `partial` or goes back to the page manager; no
    // statistics.
    void PutBlock(void* p);
    void FreeLocked(void* p);

    // The calling thread's new cache, listed; null without memory.
    PoolThreadCache* AdoptCache();
    // The ways of MallocCached and FreeCached when the thread's cache has no block, is not at
    // hand, or must first have the pool take in its counts; out of line, so the common way
    // stays short.
    [[gnu::noinline]] void* Refill(unsigned int index, uint32_t size);
    [[gnu::noinline]] void FreeTurning(void* p);
    // FreeCached's push into `cache`, the calling thread's, and the drain that may follow.
    void FreePushed(PoolThreadCache* cache, void* p);
    [[gnu::noinline]] void Drain(PoolThreadCache* cache, unsigned int index, uint32_t count);
    void PutChainLocked(PoolCachedBlock* chain);
    // Every cache's blocks back into their pages, then their counts taken in.
    void ReclaimLocked();
    // Takes in what every thread handed out and took back since the last time, and raises the
    // peaks to the result.
    void SettleLocked();

    void ReleasePages(PageList& list);
    void DumpClassPages(const SizeClass& sizeClass, uint32_t flag, DebuggerStream& stream);
    void DumpPage(PoolAllocatorPage& page, uint32_t flag, DebuggerStream& stream);

    SizeClass classes[ClassCount];
    AllocatorStatistics totals;
    int categoryId;
    platform::RecursiveLock lock;
    PageManager* pages;
    // Tells this pool's thread caches from those of a pool that was at the same address.
    uint64_t serial;
    // Caches of live threads, under `lock`.
    PoolThreadCache* caches;
    // Written under `lock`, read by any thread.
    std::atomic<uint32_t> lockedAdds;
    // Every pool, under PoolThreadCache::LockAll.
    PoolAllocator* previousPool;
    PoolAllocator* nextPool;
};

} // namespace vek

#include "common/src/base/memory/PoolAllocator.h"

#include "common/src/base/AddressFormat.h"
#include "common/src/base/DebuggerStream.h"
#include "common/src/base/ErrorManager.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/Poison.h"
#include "platform/ScopedLock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vek
{
namespace
{
// Each report site has its own never-show-again flag.
uint32_t noPageWarningOff;
uint32_t invalidOwnerWarningOff;

// A 4096-byte page has room for at most 256 slots of 16 bytes, so a sound free list cannot have
// more runs than this.
const unsigned int MaxDumpedRuns = 256;

// A thread keeps up to this many bytes of free blocks per class, at least MinCached blocks and
// at most MaxCached: enough that a thread cycling through a thousand small blocks rarely needs
// the lock, little enough that a thread holds 400 KB at most.
const uint32_t CachedBytes = 32768;
const uint32_t MinCached = 16;
const uint32_t MaxCached = 256;

// Per class, worked out once: the frees that check it should not divide.
struct CacheLimits
{
    constexpr CacheLimits() : limit()
    {
        for (unsigned int i = 0; i < PoolAllocator::ClassCount; ++i)
        {
            const uint32_t blocks = CachedBytes / PoolThreadCache::SlotSize(i);
            limit[i] = blocks < MinCached ? MinCached : blocks > MaxCached ? MaxCached : blocks;
        }
    }
    uint32_t limit[PoolAllocator::ClassCount];
};
constexpr CacheLimits cacheLimits;

// The first pool gets serial 1. A pool built at the address of a destroyed one still gets a new
// serial, so a cache looked up by serial is not mistaken for the new pool's.
std::atomic<uint64_t> lastSerial{0};
// Every pool, for ReclaimEveryCache (under PoolThreadCache::LockAll).
PoolAllocator* firstPool;
} // namespace

// PageOfClass takes from the head, so a page appended here is used after those already waiting.
void PoolAllocator::PageList::Append(PoolAllocatorPage* page)
{
    page->prev = tail;
    page->next = nullptr;
    if (tail != nullptr)
    {
        tail->next = page;
    }
    else
    {
        head = page;
    }
    tail = page;
}

// The page must be on this very list: where it has no neighbour, the list's own head or tail is
// rewritten instead.
void PoolAllocator::PageList::Unlink(PoolAllocatorPage* page)
{
    (page->prev != nullptr ? page->prev->next : head) = page->next;
    (page->next != nullptr ? page->next->prev : tail) = page->prev;
    page->prev = page->next = nullptr;
}

// Rounds up to 16 and numbers from zero: 16 gives class 0, while 17 rounds to 32 and gives class
// 1, as does 32.
unsigned int PoolAllocator::ClassOf(uint32_t size)
{
    // 0 bytes are served as 1: rounding 0 up gives no class at all.
    return size == 0 ? 0 : (((size + 15) & ~15u) - 1) / 16;
}

PoolAllocator::PoolAllocator(PageManager* pageManager)
    : classes(), totals(), categoryId(-1),
      pages(pageManager != nullptr ? pageManager : PageManager::Get()),
      serial(lastSerial.fetch_add(1, std::memory_order_relaxed) + 1), caches(nullptr),
      lockedAdds(0), previousPool(nullptr), nextPool(nullptr)
{
    lock.Initialize();
    for (unsigned int i = 0; i < ClassCount; ++i)
    {
        classes[i].slotSize = PoolThreadCache::SlotSize(i);
    }
    pages->RegisterAllocator(this);
    categoryId = RegisterAllocatorCategory("PoolAllocator-");
    PoolThreadCache::LockAll();
    nextPool = firstPool;
    if (firstPool != nullptr)
    {
        firstPool->previousPool = this;
    }
    firstPool = this;
    PoolThreadCache::UnlockAll();
}

PoolAllocator::~PoolAllocator()
{
    // Flag 2 lists the blocks still allocated, which is possible only before FreeAll gives their
    // pages back.
    DumpStatistics(2, nullptr, nullptr, nullptr, nullptr);
    FreeAll();
    // The other threads free their caches themselves, when they next look for one or when they end;
    // this thread frees its own at once.
    PoolThreadCache::LockAll();
    {
        platform::ScopedLock hold(lock);
        for (PoolThreadCache* cache = caches; cache != nullptr; cache = cache->nextInPool)
        {
            // A null pool marks the cache as an orphan for its thread. FreeAll has already emptied
            // it, so no block in it points into a returned page.
            cache->pool.store(nullptr, std::memory_order_release);
        }
        caches = nullptr;
    }
    (previousPool != nullptr ? previousPool->nextPool : firstPool) = nextPool;
    if (nextPool != nullptr)
    {
        nextPool->previousPool = previousPool;
    }
    PoolThreadCache::UnlockAll();
    PoolThreadCache::ReleaseOrphans();
    // Leaves the registry only after FreeAll has returned the pages that name this pool as owner.
    pages->UnregisterAllocator(this);
    lock.Destroy();
}

// Returns a page with at least one free slot, already on the partial list, or null. A fresh page
// enters that list and the page counts here, before any block is taken from it.
PoolAllocatorPage* PoolAllocator::PageOfClass(unsigned int index)
{
    SizeClass& sizeClass = classes[index];
    if (sizeClass.partial.head != nullptr)
    {
        return sizeClass.partial.head;
    }
    void* memory = pages->AllocatePages(this, 1);
    if (memory == nullptr)
    {
        return nullptr;
    }
    PoolAllocatorPage* page = PoolAllocatorPage::SetUp(memory, sizeClass.slotSize);
    sizeClass.partial.Append(page);
    sizeClass.stats.AddPages(1);
    totals.AddPages(1);
    return page;
}

// The page returned may belong to a bigger class than `index`, so callers must take the slot size
// and the statistics from the page and not from the request.
PoolAllocatorPage* PoolAllocator::PageFor(unsigned int index)
{
    if (PoolAllocatorPage* page = PageOfClass(index))
    {
        return page;
    }
    // No page to be had: a slot of a bigger class serves the request.
    for (unsigned int bigger = index + 1; bigger < ClassCount; ++bigger)
    {
        if (classes[bigger].partial.head != nullptr)
        {
            return classes[bigger].partial.head;
        }
    }
    return nullptr;
}

// The page needs a free slot. Taking its last one moves it to the full list, which keeps every
// page on the partial list able to serve a block.
void* PoolAllocator::TakeBlock(PoolAllocatorPage* page)
{
    void* block = page->TakeSlot();
    if (page->freeHead == nullptr)
    {
        SizeClass& sizeClass = ClassOfPage(page);
        sizeClass.partial.Unlink(page);
        sizeClass.full.Append(page);
        sizeClass.stats.AddPagesFull(1);
        totals.AddPagesFull(1);
    }
    return block;
}

// Leaves the block statistics alone, because cached blocks come through here too and were already
// counted as freed when they entered the cache.
void PoolAllocator::PutBlock(void* p)
{
    PoolAllocatorPage* page = PoolAllocatorPage::Of(p);
    SizeClass& sizeClass = ClassOfPage(page);
    // Has to be read before ReturnSlot, which gives the page a free run again.
    const bool wasFull = page->freeHead == nullptr;
    page->ReturnSlot(p);
    if (wasFull)
    {
        sizeClass.full.Unlink(page);
        sizeClass.partial.Append(page);
        sizeClass.stats.RemovePagesFull(1);
        totals.RemovePagesFull(1);
    }
    else if (page->used == 0)
    {
        // The page's last block is back, so the page leaves its list before its memory, which
        // holds the links, goes to the page manager.
        sizeClass.partial.Unlink(page);
        sizeClass.stats.RemovePages(1);
        totals.RemovePages(1);
        pages->FreePages(this, page, 1);
    }
}

void* PoolAllocator::Malloc(uint32_t size)
{
    platform::ScopedLock hold(lock);
    // The peaks below count what the threads' caches handed out as well.
    SettleLocked();
    PoolAllocatorPage* page = size <= MaxSize ? PageFor(ClassOf(size)) : nullptr;
    if (page == nullptr)
    {
        ErrorManager::ReportWarning(GetMemoryCategory(), &noPageWarningOff,
                                    "common\\src\\base\\memory\\poolallocator", __LINE__,
                                    "PoolAllocator::Malloc(): Unable to find a suitable page for "
                                    "allocation! Size: %u. Returning NULL.",
                                    size);
        return nullptr;
    }
    ClassOfPage(page).stats.AddBlock(page->slotSize, page->slotSize);
    totals.AddBlock(page->slotSize, page->slotSize);
    lockedAdds.store(lockedAdds.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return TakeBlock(page);
}

void PoolAllocator::Free(void* p)
{
    if (p == nullptr)
    {
        return;
    }
    platform::ScopedLock hold(lock);
    FreeLocked(p);
}

void PoolAllocator::FreeLocked(void* p)
{
    // Read up front: PutBlock may give the whole page back, and its header with it.
    const uint32_t slotSize = PoolAllocatorPage::Of(p)->slotSize;
    ClassOfPage(PoolAllocatorPage::Of(p)).stats.RemoveBlock(slotSize, slotSize);
    totals.RemoveBlock(slotSize, slotSize);
    PutBlock(p);
}

void* PoolAllocator::MallocCached(uint32_t size)
{
    const unsigned int index = ClassOf(size);
    if (PoolThreadCache* cache = PoolThreadCache::Last(serial))
    {
        // The cache is this thread's own, but ReclaimLocked may empty it from another thread,
        // hence the lock.
        cache->Lock();
        void* block = cache->Pop(index);
        cache->Unlock();
        if (block != nullptr)
        {
            UnpoisonMemory(block, classes[index].slotSize);
            // Only the cache's own count changes here; the pool's statistics follow at the next
            // SettleLocked.
            cache->CountHandedOut(index, 1);
            return block;
        }
    }
    return Refill(index, size);
}

void* PoolAllocator::Refill(unsigned int index, uint32_t size)
{
    // Last failed or its cache was empty. Find searches further than the cache used last, and a
    // thread without a cache for this pool gets one here.
    PoolThreadCache* cache = PoolThreadCache::Find(serial);
    if (cache == nullptr && (cache = AdoptCache()) == nullptr)
    {
        return Malloc(size);
    }
    // It may hold blocks of this class after all: the thread used another pool's cache last.
    cache->Lock();
    void* cached = cache->Pop(index);
    cache->Unlock();
    if (cached != nullptr)
    {
        UnpoisonMemory(cached, classes[index].slotSize);
        cache->CountHandedOut(index, 1);
        return cached;
    }
    // One block for the caller and up to half the cache's room, from the class's partly used
    // pages and at most one new page: a thread that needs a few blocks of a class takes no more
    // than a page of fresh memory for them.
    const uint32_t wanted = cacheLimits.limit[index] / 2 + 1;
    void* block;
    PoolCachedBlock* first = nullptr;
    PoolCachedBlock* last = nullptr;
    uint32_t count = 0;
    {
        platform::ScopedLock hold(lock);
        PoolAllocatorPage* page = PageOfClass(index);
        // Tested before TakeBlock raises `used`. An empty page can only be a fresh one, since
        // PutBlock gives emptied pages back at once.
        bool tookNewPage = page != nullptr && page->used == 0;
        block = page != nullptr ? TakeBlock(page) : nullptr;
        // `count` leaves out the caller's block, hence the 1 added to it.
        while (block != nullptr && count + 1 < wanted)
        {
            page = classes[index].partial.head;
            // With no partly used page left, a new one is fetched only if this refill has not
            // taken one yet.
            if (page == nullptr && (tookNewPage || (page = PageOfClass(index)) == nullptr))
            {
                break;
            }
            tookNewPage = tookNewPage || page->used == 0;
            PoolCachedBlock* taken = static_cast<PoolCachedBlock*>(TakeBlock(page));
            // Blocks are pushed at the front, so the first one taken stays the end of the chain,
            // and its link is null.
            taken->next = first;
            first = taken;
            last = last != nullptr ? last : taken;
            ++count;
        }
    }
    if (block == nullptr)
    {
        // No page of this class to be had: the plain way finds a bigger class or warns.
        return Malloc(size);
    }
    const uint32_t slotSize = classes[index].slotSize;
    // The lock is no longer needed, as no other thread can reach the chain before Attach. The link
    // at the start of each block stays readable.
    for (PoolCachedBlock* taken = first; taken != nullptr; taken = taken->next)
    {
        PoisonFreeMemory(reinterpret_cast<char*>(taken) + sizeof(PoolCachedBlock),
                         slotSize - sizeof(PoolCachedBlock));
    }
    if (first != nullptr)
    {
        // Taken only after the pool's lock is released: ReclaimLocked takes the pool's lock first
        // and a cache's second, and the reverse nesting could deadlock.
        cache->Lock();
        cache->Attach(index, first, last, count);
        cache->Unlock();
    }
    // Only the caller's block counts as handed out. The pages' `used` also includes the blocks
    // waiting in caches, so the two figures differ until a reclaim.
    cache->CountHandedOut(index, 1);
    return block;
}

// The short path needs this pool's cache to be the thread's last one and its use not to be rising;
// everything else goes through FreeTurning.
void PoolAllocator::FreeCached(void* p)
{
    PoolThreadCache* cache = PoolThreadCache::Last(serial);
    if (cache == nullptr || cache->Rising())
    {
        FreeTurning(p);
        return;
    }
    FreePushed(cache, p);
}

void PoolAllocator::FreePushed(PoolThreadCache* cache, void* p)
{
    const uint32_t slotSize = PoolAllocatorPage::Of(p)->slotSize;
    // Undoes slotSize = 16 * (index + 1): 48 bytes give class 2.
    const unsigned int index = slotSize / 16 - 1;
    // Must come before Push: from then on another thread may reclaim the block and unpoison it for
    // its page.
    PoisonFreeMemory(static_cast<char*>(p) + sizeof(PoolCachedBlock),
                     slotSize - sizeof(PoolCachedBlock));
    cache->Lock();
    const uint32_t count = cache->Push(index, p);
    cache->Unlock();
    cache->CountHandedOut(index, -1);
    const uint32_t limit = cacheLimits.limit[index];
    if (count > limit)
    {
        // With a limit of 256, the count of 257 drains 129 blocks and leaves 128, so a thread
        // freeing and allocating around the limit does not take the pool's lock each time.
        Drain(cache, index, count - limit / 2);
    }
}

void PoolAllocator::FreeTurning(void* p)
{
    PoolThreadCache* cache = PoolThreadCache::Find(serial);
    if (cache == nullptr && (cache = AdoptCache()) == nullptr)
    {
        Free(p);
        return;
    }
    if (cache->Rising())
    {
        // This thread's use turns from rising to falling: the moment for the peaks, if it holds
        // more than the pool has taken in from it. While other threads hold the lock this thread
        // does not wait for it, and tries again at its next free: its counts are taken in then,
        // or by whoever holds the lock.
        if (!cache->BeyondTakenIn(LockedAdds()))
        {
            cache->TakeTurn();
        }
        else
        {
            if (!lock.TryEnter())
            {
                FreePushed(cache, p);
                return;
            }
            cache->TakeTurn();
            SettleLocked();
            cache->TakenIn(LockedAdds());
            lock.Leave();
        }
    }
    FreeCached(p);
}

// `p` must not be null, since its page is read at once; Realloc is the one that accepts null.
void* PoolAllocator::ReallocCached(void* p, uint32_t size)
{
    const uint32_t slotSize = PoolAllocatorPage::Of(p)->slotSize;
    const uint32_t need = size > MaxSize ? MaxSize + 1 : (size + 15) & ~15u;
    // The block stays if the new size fits and fills at least half the slot. In a 64-byte slot, 40
    // bytes need 48 and stay, while 10 bytes need 16 and move. A 16-byte slot has no smaller class
    // to move to.
    if (need <= slotSize && (slotSize == 16 || need >= slotSize / 2))
    {
        return p;
    }
    void* moved = MallocCached(size);
    if (moved == nullptr)
    {
        // A failed shrink can go on using the old block. A failed growth returns null and leaves
        // `p` valid.
        return need <= slotSize ? p : nullptr;
    }
    std::memcpy(moved, p, std::min(slotSize, size));
    FreeCached(p);
    return moved;
}

PoolThreadCache* PoolAllocator::AdoptCache()
{
    PoolThreadCache* cache = PoolThreadCache::Create(this, serial);
    // Create may fail; the callers then use plain Malloc or Free. The new cache goes to the head
    // of the pool's list, where reclaiming and settling will find it.
    if (cache != nullptr)
    {
        platform::ScopedLock hold(lock);
        cache->nextInPool = caches;
        if (caches != nullptr)
        {
            caches->previousInPool = cache;
        }
        caches = cache;
    }
    return cache;
}

void PoolAllocator::Drain(PoolThreadCache* cache, unsigned int index, uint32_t count)
{
    // The chain is cut off under the cache's lock and put back under the pool's, one after the
    // other and never nested.
    cache->Lock();
    PoolCachedBlock* chain = cache->Detach(index, count);
    cache->Unlock();
    platform::ScopedLock hold(lock);
    PutChainLocked(chain);
}

void PoolAllocator::PutChainLocked(PoolCachedBlock* chain)
{
    while (chain != nullptr)
    {
        // Read first, because PutBlock writes over the link or gives the whole page away.
        PoolCachedBlock* next = chain->next;
        // The page writes its run header over the cached block's poisoned rest.
        UnpoisonMemory(chain, sizeof(PoolFreeRun));
        PutBlock(chain);
        chain = next;
    }
}

void PoolAllocator::ReclaimLocked()
{
    for (PoolThreadCache* cache = caches; cache != nullptr; cache = cache->nextInPool)
    {
        cache->LockFromOther();
        for (unsigned int index = 0; index < ClassCount; ++index)
        {
            // ~0u asks for more blocks than a cache holds, so the class is emptied.
            PutChainLocked(cache->Detach(index, ~0u));
        }
        cache->UnlockFromOther();
    }
    SettleLocked();
}

void PoolAllocator::SettleLocked()
{
    if (caches == nullptr)
    {
        return;
    }
    int32_t changes[ClassCount] = {};
    bool changed = false;
    for (PoolThreadCache* cache = caches; cache != nullptr; cache = cache->nextInPool)
    {
        for (unsigned int index = 0; index < ClassCount; ++index)
        {
            // Counts are unsigned and may wrap: a thread that frees blocks another thread
            // allocated goes below zero. The difference still comes out right, as 0xFFFFFFFF
            // against a settled 0 is a change of -1.
            const uint32_t handedOut = cache->HandedOut(index);
            if (handedOut != cache->settled[index])
            {
                changes[index] += static_cast<int32_t>(handedOut - cache->settled[index]);
                cache->settled[index] = handedOut;
                changed = true;
            }
        }
    }
    if (!changed)
    {
        // Nothing moved since the last time, when the peaks were raised to these counts.
        return;
    }
    for (unsigned int index = 0; index < ClassCount; ++index)
    {
        if (changes[index] != 0)
        {
            // The caches' changes were summed first, so 10 blocks more in one thread and 10 fewer
            // in another cancel out and do not push up a peak.
            classes[index].stats.ShiftBlocks(changes[index], classes[index].slotSize);
            totals.ShiftBlocks(changes[index], classes[index].slotSize);
            classes[index].stats.RaiseBlockPeaks();
        }
    }
    // Raised only after every class has been shifted, since a half-updated total could show a peak
    // that never existed.
    totals.RaiseBlockPeaks();
}

void PoolAllocator::Retire(PoolThreadCache* cache)
{
    platform::ScopedLock hold(lock);
    cache->LockFromOther();
    for (unsigned int index = 0; index < ClassCount; ++index)
    {
        PutChainLocked(cache->Detach(index, ~0u));
    }
    cache->UnlockFromOther();
    // Settles while the cache is still on the list; once unlinked, its last counts would be lost
    // to the statistics.
    SettleLocked();
    (cache->previousInPool != nullptr ? cache->previousInPool->nextInPool : caches) =
        cache->nextInPool;
    if (cache->nextInPool != nullptr)
    {
        cache->nextInPool->previousInPool = cache->previousInPool;
    }
}

void PoolAllocator::ReclaimEveryCache()
{
    // Keeps pools from joining or leaving the list during the walk, and comes before any pool's
    // lock, as in the destructor.
    PoolThreadCache::LockAll();
    for (PoolAllocator* pool = firstPool; pool != nullptr; pool = pool->nextPool)
    {
        platform::ScopedLock hold(pool->lock);
        pool->ReclaimLocked();
    }
    PoolThreadCache::UnlockAll();
}

AllocatorStatistics PoolAllocator::ClassStatistics(unsigned int index)
{
    platform::ScopedLock hold(lock);
    // Brings cached blocks home first, so the pages they alone kept in use are no longer counted.
    // The result is copied while the lock is held.
    ReclaimLocked();
    return classes[index].stats;
}

AllocatorStatistics PoolAllocator::TotalStatistics()
{
    platform::ScopedLock hold(lock);
    ReclaimLocked();
    return totals;
}

void* PoolAllocator::Realloc(void* p, uint32_t size)
{
    // Malloc below enters the same lock again, so it has to be recursive.
    platform::ScopedLock hold(lock);
    if (p == nullptr)
    {
        return Malloc(size);
    }
    const PoolAllocatorPage* page = PoolAllocatorPage::Of(p);
    const uint32_t slotSize = page->slotSize;
    const uint32_t need = size > MaxSize ? MaxSize + 1 : (size + 15) & ~15u;
    if (need <= slotSize && (slotSize == 16 || need >= slotSize / 2))
    {
        // The kept block still counts as requested the slot that Free takes away again, or
        // reqSize would wrap below zero when it is freed.
        return p;
    }
    void* moved = Malloc(size);
    if (moved == nullptr)
    {
        return need <= slotSize ? p : nullptr;
    }
    // Copies what both blocks can hold: going from a 64-byte slot to 20 bytes copies 20, and
    // growing copies the whole old slot.
    std::memcpy(moved, p, std::min(slotSize, size));
    FreeLocked(p);
    return moved;
}

void* PoolAllocator::MoveTo(Allocator* target, void* p, uint32_t size)
{
    return MoveToDebug(target, p, size, 0, "common\\src\\base\\memory\\poolallocator", __LINE__);
}

void* PoolAllocator::MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t, const char*,
                                 unsigned long)
{
    platform::ScopedLock hold(lock);
    // The target allocates while this pool's lock is held. If it returns null, `p` stays valid and
    // still belongs to this pool.
    void* moved = target->Malloc(size);
    if (moved != nullptr)
    {
        std::memcpy(moved, p, std::min(PoolAllocatorPage::Of(p)->slotSize, size));
        FreeLocked(p);
    }
    return moved;
}

void PoolAllocator::ReleasePages(PageList& list)
{
    while (PoolAllocatorPage* page = list.head)
    {
        // The links lie in the page itself, so it is unlinked before its memory goes. Page counts
        // are left to the caller, which clears them.
        list.Unlink(page);
        pages->FreePages(this, page, 1);
    }
}

// Ends the life of each block still handed out, freed or not. The pool itself stays usable and
// fetches new pages on demand.
void PoolAllocator::FreeAll()
{
    platform::ScopedLock hold(lock);
    // The cached blocks' pages go back below; their counts are taken in and cleared with the
    // rest.
    ReclaimLocked();
    for (SizeClass& sizeClass : classes)
    {
        sizeClass.stats.ClearCurrent();
        ReleasePages(sizeClass.partial);
        ReleasePages(sizeClass.full);
    }
    totals.ClearCurrent();
}

void PoolAllocator::DumpStatistics(uint32_t flags, const uint32_t*, const uint32_t*,
                                   DebuggerStream* stream, const char* title)
{
    platform::ScopedLock hold(lock);
    // Without this, blocks waiting in caches would be listed as allocations, since their pages
    // count them as used.
    ReclaimLocked();
    DebuggerStream* out = OpenDump(stream, title);
    if (out == nullptr)
    {
        return;
    }
    const uintptr_t self = reinterpret_cast<uintptr_t>(this);
    if ((flags & 1) != 0)
    {
        out->Print("\r\nDumping usage statistics for PoolAllocator " HWPROBE_ADDRESS
                   "\tOverhead per alloc: %u\r\n",
                   self, 0u);
        AllocatorStatistics::PrintHeader(*out, "Pool Size");
        for (const SizeClass& sizeClass : classes)
        {
            char label[16];
            std::snprintf(label, sizeof(label), "%u", sizeClass.slotSize);
            sizeClass.stats.PrintRow(*out, label);
        }
        totals.PrintRow(*out, "TOTAL");
        out->Print("\r\n");
    }
    if ((flags & 4) != 0)
    {
        out->Print("\r\nDumping tags statistics for PoolAllocator " HWPROBE_ADDRESS
                   "\tOverhead per alloc: %u\r\n",
                   self, 0u);
    }
    if ((flags & 2) != 0)
    {
        bool opened = false;
        for (const SizeClass& sizeClass : classes)
        {
            // The heading waits for the first class that has a page, so an empty pool prints
            // neither heading nor end line.
            if (!opened && (sizeClass.full.head != nullptr || sizeClass.partial.head != nullptr))
            {
                out->Print("\r\nDumping allocations for PoolAllocator " HWPROBE_ADDRESS "\r\n",
                           self);
                opened = true;
            }
            DumpClassPages(sizeClass, 2, *out);
        }
        if (opened)
        {
            out->Print("\r\nEnd of allocations for PoolAllocator " HWPROBE_ADDRESS "\r\n", self);
        }
    }
    if ((flags & 8) != 0)
    {
        out->Print("\r\nDumping freelists for PoolAllocator " HWPROBE_ADDRESS "\r\n", self);
        for (const SizeClass& sizeClass : classes)
        {
            DumpClassPages(sizeClass, 8, *out);
        }
        out->Print("\r\nEnd of freelists for PoolAllocator " HWPROBE_ADDRESS "\r\n", self);
    }
    out->FlushPending();
}

void PoolAllocator::DumpClassPages(const SizeClass& sizeClass, uint32_t flag,
                                   DebuggerStream& stream)
{
    if (flag == 2 && (sizeClass.full.head != nullptr || sizeClass.partial.head != nullptr))
    {
        stream.Print("Pool: %u bytes\r\n", sizeClass.slotSize);
    }
    for (const PageList* list : {&sizeClass.full, &sizeClass.partial})
    {
        for (PoolAllocatorPage* page = list->head; page != nullptr; page = page->next)
        {
            // Cross-checks the page lists against the page map; a page recorded for another owner
            // is reported and skipped, and the walk goes on.
            Allocator* owner = pages->GetOwner(page);
            if (owner != this)
            {
                ErrorManager::ReportWarning(
                    GetMemoryCategory(), &invalidOwnerWarningOff,
                    "common\\src\\base\\memory\\poolallocatorpage", __LINE__,
                    "Invalid Page Owner while dumping memory statistics!. "
                    "Allocator: " HWPROBE_ADDRESS ". Page: " HWPROBE_ADDRESS
                    ". Marked Owner: " HWPROBE_ADDRESS "\n",
                    reinterpret_cast<uintptr_t>(this), reinterpret_cast<uintptr_t>(page),
                    reinterpret_cast<uintptr_t>(owner));
                continue;
            }
            DumpPage(*page, flag, stream);
        }
    }
}

void PoolAllocator::DumpPage(PoolAllocatorPage& page, uint32_t flag, DebuggerStream& stream)
{
    // Collect the free runs; a list that does not add up ends this page's dump silently.
    const PoolFreeRun* runs[MaxDumpedRuns];
    unsigned int runCount = 0;
    uint32_t freeSlots = 0;
    const uintptr_t area = reinterpret_cast<uintptr_t>(page.SlotArea());
    const uintptr_t areaEnd = area + uintptr_t(page.capacity) * page.slotSize;
    // Each run must start on a slot boundary and end inside the slot area. The cap on runs also
    // ends a list that loops back on itself.
    for (const PoolFreeRun* run = page.freeHead; run != nullptr; run = run->next)
    {
        const uintptr_t at = reinterpret_cast<uintptr_t>(run);
        if (runCount == MaxDumpedRuns || run->count == 0 || at < area ||
            (at - area) % page.slotSize != 0 ||
            at + uintptr_t(run->count) * page.slotSize > areaEnd)
        {
            return;
        }
        runs[runCount++] = run;
        freeSlots += run->count;
    }
    // The runs must account for exactly the slots not in use.
    if (freeSlots != page.capacity - page.used)
    {
        return;
    }
    // Address order lets the loop below pass over slots and runs in step.
    std::sort(runs, runs + runCount);

    if (flag == 2)
    {
        stream.Print("%-12s\t%12s\r\n", "Address", "Used size");
        unsigned int next = 0;
        for (uintptr_t slot = area; slot < areaEnd; slot += page.slotSize)
        {
            // With free slots 2 and 3 out of 6, slots 0 and 1 are printed, 2 and 3 skipped, and at
            // slot 4 the run is over and printing resumes.
            if (next < runCount && slot >= reinterpret_cast<uintptr_t>(runs[next]))
            {
                const uintptr_t runEnd = reinterpret_cast<uintptr_t>(runs[next]) +
                                         uintptr_t(runs[next]->count) * page.slotSize;
                if (slot < runEnd)
                {
                    continue;
                }
                ++next;
                // The next run may begin right where the last one ended, in which case this slot
                // is free too.
                if (next < runCount && slot >= reinterpret_cast<uintptr_t>(runs[next]))
                {
                    continue;
                }
            }
            stream.Print(HWPROBE_ADDRESS "\t%14u\r\n", slot, page.slotSize);
        }
        stream.Print("Number of allocations: %u\tMax number of allocations: %u\r\n\r\n", page.used,
                     page.capacity);
    }
    else if (runCount > 0)
    {
        stream.Print("\r\nFreelist PoolAllocatorPage: " HWPROBE_ADDRESS
                     "(max alloc size: %u bytes)\r\n%-12s\t%12s\r\n",
                     reinterpret_cast<uintptr_t>(&page), page.slotSize, "Address", "size");
        for (unsigned int i = 0; i < runCount; ++i)
        {
            // The figure printed is the run's number of slots, not its bytes.
            stream.Print(HWPROBE_ADDRESS "\t%14u\r\n", reinterpret_cast<uintptr_t>(runs[i]),
                         runs[i]->count);
        }
        stream.Print("Number of nodes: %u\r\n", runCount);
    }
}

uint32_t PoolAllocator::GetMaxAllocSize()
{
    return MaxSize;
}

int PoolAllocator::GetCategory()
{
    return categoryId;
}

} // namespace vek

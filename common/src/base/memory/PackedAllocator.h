#pragma once

#include "common/src/base/memory/Allocator.h"
#include "common/src/base/memory/AllocatorStatistics.h"
#include "common/src/base/memory/AvlTree.h"
#include "common/src/base/memory/PackedAllocatorPage.h"
#include "common/src/base/memory/PackedHeap.h"

#include <atomic>

namespace vek
{

class PageManager;

// Blocks of any size, each behind a 16-byte header, carved best-fit from runs of pages. Pages
// are filed by their largest free range, so a request goes to the page that fits it most
// tightly; a page whose largest range is at most `threshold` (and every run of 26 pages or
// more) is filed as full and serves nothing until a free makes room.
//
// The pages are spread over heaps (PackedHeap), each under a lock of its own: a thread allocates
// from the heap it last used, or from one that no other thread holds at the time, and a block is
// freed into the heap of its page. What a host reads (statistics, dumps, the leak report) is
// taken under every heap's lock, so the counts in use are exact; the peaks are raised where a
// heap's use turns from rising to falling (PackedHeap says when).
class PackedAllocator : public Allocator
{
public:
    static const unsigned int HeapCount = 16; // at most the bits of heapsInUse

    // `pages` is the page manager to take pages from (the process's one when null).
    PackedAllocator(const char* name, uint32_t threshold, PageManager* pages = nullptr);
    ~PackedAllocator() override;

    void* Malloc(uint32_t size) override;
    void Free(void* p) override;
    void FreeAll() override;
    void* Realloc(void* p, uint32_t size) override;
    void DumpStatistics(uint32_t flags, const uint32_t* from, const uint32_t* to,
                        DebuggerStream* stream, const char* title) override;
    uint32_t GetMaxAllocSize() override;
    int GetCategory() override;
    void* ReallocDebug(void* p, uint32_t size, uint32_t tag, const char* file,
                       unsigned long line) override;
    void* MoveTo(Allocator* target, void* p, uint32_t size) override;
    void* MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t tag, const char* file,
                      unsigned long line) override;

    // The counters as they are now, summed over the heaps with every heap's lock held.
    AllocatorStatistics Statistics();
    // Pages filed as serving requests, and as full, in all heaps.
    uint32_t FreePageCount();
    uint32_t FullPageCount();

private:
    bool IsFull(const PackedAllocatorPage* page, uint32_t largest) const
    {
        return page->pageCount > 25 || largest <= threshold;
    }
    // Holds every heap's lock for the life of a scope.
    class EveryHeapHeld
    {
    public:
        explicit EveryHeapHeld(PackedAllocator& allocator);
        ~EveryHeapHeld();
        EveryHeapHeld(const EveryHeapHeld&) = delete;
        EveryHeapHeld& operator=(const EveryHeapHeld&) = delete;

    private:
        PackedAllocator& allocator;
    };

    // The pages filed in one of the trees, in all heaps.
    uint32_t PageCount(AvlTree PackedHeap::*trees);
    // The calling thread's heap, entered.
    PackedHeap& EnterHeapOfThread();
    PackedAllocatorPage* PageFor(PackedHeap& heap, uint32_t need, uint32_t size);
    void RefileAfterCarve(PackedHeap& heap, PackedAllocatorPage* page);
    void FreeLocked(PackedHeap& heap, PackedAllocatorPage* page, void* p);
    void ReleasePage(PackedHeap& heap, PackedAllocatorPage* page, bool filedFull);
    // Raises the peaks to the sums of every heap's counts, where `turning` (its lock held) holds
    // more than it did whenever the peaks were raised before.
    void RaisePeaksAtTurn(PackedHeap& turning);
    // What the heaps in use hold now (allocs, usedSize and reqSize, pages, pagesFull); of one
    // moment only with every heap's lock held.
    AllocatorStatistics HeldNow() const;
    void RaisePeaksTo(const AllocatorStatistics& held);
    // The counters with every heap entered.
    AllocatorStatistics StatisticsLocked();
    void DumpPage(PackedAllocatorPage* page, uint32_t flags, DebuggerStream& stream);

    // One bit for each heap that ever had a page: the heaps whose counts add up.
    std::atomic<uint32_t> heapsInUse;
    std::atomic<uint32_t> peakBlocks;
    std::atomic<uint32_t> peakBytes;
    std::atomic<uint32_t> peakPages;
    std::atomic<uint32_t> peakPagesFull;
    int categoryId;
    uint32_t threshold;
    PageManager* pages;
    PackedHeap heaps[HeapCount];
};

} // namespace vek

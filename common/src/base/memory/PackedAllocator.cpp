/*
 * Serves blocks of mixed sizes from runs of 4096-byte pages, divided among separately locked heaps
 * so that threads can allocate side by side. Malloc enters the calling thread's heap, finds or
 * obtains a run with a long enough free range, carves the block and refiles the run under its new
 * longest range. Free looks up the block's run and returns the block to the heap recorded there,
 * whichever thread calls. Trees and counts change under their heap's lock, while the peaks are
 * shared atomics. Work on the whole allocator, such as FreeAll and the dumps, takes the locks of
 * all heaps first.
 */
#include "common/src/base/memory/PackedAllocator.h"

#include "common/src/base/AddressFormat.h"
#include "common/src/base/DebuggerStream.h"
#include "common/src/base/ErrorManager.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "common/src/base/memory/MemoryException.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/Poison.h"
#include "platform/ScopedLock.h"
#include "platform/ThreadLocal.h"

#include <algorithm>
#include <cstring>

namespace vek
{
namespace
{
// The report site's never-show-again flag.
uint32_t noPageWarningOff;

void WarnNoPage(uint32_t size)
{
    // Both ways of failing, an oversized request and a refused page run, report from here and so
    // share one flag.
    ErrorManager::ReportWarning(GetMemoryCategory(), &noPageWarningOff,
                                "common\\src\\base\\memory\\packedallocator", __LINE__,
                                "PackedAllocator::Malloc(): Unable to find a suitable page for "
                                "allocation! Size: %u. Returning NULL.",
                                size);
}

const uint32_t PageSize = 4096;
const uint32_t HeaderSize = sizeof(PackedBlockHeader);
// A block must be able to hold a free range's bookkeeping once it is freed.
const uint32_t MinBlock = sizeof(FreeSpaceMap::Range);

uint32_t RoundUp16(uint32_t value)
{
    // 17 gives 32 and 16 stays 16. A value above 0xFFFFFFF0 would wrap to 0, so Malloc and Realloc
    // rule that out before calling.
    return (value + 15) & ~15u;
}

// The heap a thread allocates from, plus one (0: none chosen yet), in every packed allocator;
// new threads are dealt the heaps in turn.
thread_local uint32_t heapOfThread HWPROBE_STATIC_TLS = 0;
std::atomic<uint32_t> heapsDealt{0};

// Changes a count that only its heap's lock holder writes.
void Shift(std::atomic<uint32_t>& count, uint32_t change)
{
    // A separate load and store lose no update because the heap's lock admits one writer. The
    // count is atomic for the sake of HeldNow, which may read it without that lock. To subtract,
    // callers pass 0u - n, which wraps: 10 + (0u - 4) is 6.
    count.store(count.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

void Raise(std::atomic<uint32_t>& peak, uint32_t value)
{
    // Threads of different heaps can raise the same peak at once. A failed exchange reloads
    // `seen`, so the loop ends once the peak is at least `value`, whoever stored it.
    uint32_t seen = peak.load(std::memory_order_relaxed);
    while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed))
    {
    }
}

// Raises `highest` to `count`; true when that is a new high.
bool RaiseHighest(uint32_t& highest, const std::atomic<uint32_t>& count)
{
    const uint32_t now = count.load(std::memory_order_relaxed);
    if (now <= highest)
    {
        return false;
    }
    highest = now;
    return true;
}
} // namespace

PackedAllocator::PackedAllocator(const char* name, uint32_t threshold, PageManager* pageManager)
    : heapsInUse(0), peakBlocks(0), peakBytes(0), peakPages(0), peakPagesFull(0), categoryId(-1),
      threshold(threshold), pages(pageManager != nullptr ? pageManager : PageManager::Get())
{
    for (PackedHeap& heap : heaps)
    {
        heap.lock.Initialize();
        heap.freePages.Init(PackedAllocatorPage::Key());
        heap.fullPages.Init(PackedAllocatorPage::Key());
        heap.ClearCounts();
        heap.rising = false;
        heap.highestBlocks = heap.highestBytes = heap.highestPages = heap.highestPagesFull = 0;
    }
    // The heaps are set up before the page manager learns of this allocator.
    pages->RegisterAllocator(this);
    categoryId = RegisterAllocatorCategory(name);
}

PackedAllocator::~PackedAllocator()
{
    // Flag 2 lists the blocks still allocated, so this has to run before FreeAll returns their
    // pages. FreeAll in turn names this allocator as the pages' owner and comes before the
    // unregistering. The locks go last because both calls enter them.
    DumpStatistics(2, nullptr, nullptr, nullptr, nullptr);
    FreeAll();
    pages->UnregisterAllocator(this);
    for (PackedHeap& heap : heaps)
    {
        heap.lock.Destroy();
    }
}

// Returns with the heap's lock held; Malloc adopts it through AlreadyEntered and releases it on
// leaving.
PackedHeap& PackedAllocator::EnterHeapOfThread()
{
    uint32_t chosen = heapOfThread;
    if (chosen == 0)
    {
        // The added one keeps 0 free to mean that no heap is chosen yet.
        chosen = heapsDealt.fetch_add(1, std::memory_order_relaxed) % HeapCount + 1;
        heapOfThread = chosen;
    }
    PackedHeap& own = heaps[chosen - 1];
    if (own.lock.TryEnter())
    {
        return own;
    }
    // Held by another thread: the first heap that no thread holds serves, and stays this
    // thread's, so that threads that met on a heap part.
    for (unsigned int step = 1; step < HeapCount; ++step)
    {
        // Tries the other heaps in a circle. If HeapCount were 4 and `chosen` 3, the thread's own
        // index would be 2 and the steps would try 3, 0 and 1.
        const unsigned int index = (chosen - 1 + step) % HeapCount;
        if (heaps[index].lock.TryEnter())
        {
            heapOfThread = index + 1;
            return heaps[index];
        }
    }
    // No heap was free, so the thread waits for its own and keeps it as its choice.
    own.lock.Enter();
    return own;
}

PackedAllocator::EveryHeapHeld::EveryHeapHeld(PackedAllocator& allocator) : allocator(allocator)
{
    // Locks are taken in index order, so two threads doing this cannot each hold a lock the other
    // waits for. Malloc and Free hold one heap at a time and do not upset that order.
    for (PackedHeap& heap : allocator.heaps)
    {
        heap.lock.Enter();
    }
}

PackedAllocator::EveryHeapHeld::~EveryHeapHeld()
{
    // The test reads the index before the decrement, so the body runs from HeapCount - 1 down to 0
    // and the unsigned index does not wrap inside it.
    for (unsigned int index = HeapCount; index-- > 0;)
    {
        allocator.heaps[index].lock.Leave();
    }
}

// Must run before the free lowers the counts. Summing the heaps on each Malloc would be costly, so
// totals are sampled here and when statistics are taken, and the peaks are the highest totals
// sampled.
void PackedAllocator::RaisePeaksAtTurn(PackedHeap& turning)
{
    // Further frees skip this work until a Malloc on the heap sets the flag again.
    turning.rising = false;
    // Evaluated in full, so that every high is recorded.
    const bool higher = RaiseHighest(turning.highestBlocks, turning.blocks) |
                        RaiseHighest(turning.highestBytes, turning.bytes) |
                        RaiseHighest(turning.highestPages, turning.pages) |
                        RaiseHighest(turning.highestPagesFull, turning.pagesFull);
    if (higher)
    {
        // Other heaps' counts may change while they are read.
        RaisePeaksTo(HeldNow());
    }
}

AllocatorStatistics PackedAllocator::HeldNow() const
{
    AllocatorStatistics held{};
    // Visits the heaps whose bit is set, lowest first, since `used & (used - 1)` clears the lowest
    // set bit. For binary 1010 it reads heap 1, then 1000 is left and it reads heap 3.
    for (uint32_t used = heapsInUse.load(std::memory_order_relaxed); used != 0; used &= used - 1)
    {
        const PackedHeap& heap = heaps[__builtin_ctz(used)];
        held.allocs += heap.blocks.load(std::memory_order_relaxed);
        held.usedSize += heap.bytes.load(std::memory_order_relaxed);
        held.pages += heap.pages.load(std::memory_order_relaxed);
        held.pagesFull += heap.pagesFull.load(std::memory_order_relaxed);
    }
    // A block records its usable size and not the size asked for, so both figures are the same.
    held.reqSize = held.usedSize;
    return held;
}

// The four peaks rise independently and may stem from different moments.
void PackedAllocator::RaisePeaksTo(const AllocatorStatistics& held)
{
    Raise(peakBlocks, held.allocs);
    Raise(peakBytes, held.usedSize);
    Raise(peakPages, held.pages);
    Raise(peakPagesFull, held.pagesFull);
}

// The caller holds every heap's lock, so the totals belong to one moment. They are folded into the
// peaks before the peaks are read; otherwise a heap still rising could show a current use above
// its peak.
AllocatorStatistics PackedAllocator::StatisticsLocked()
{
    for (PackedHeap& heap : heaps)
    {
        heap.rising = false;
    }
    AllocatorStatistics counts = HeldNow();
    RaisePeaksTo(counts);
    counts.peakPagesFull = peakPagesFull.load(std::memory_order_relaxed);
    counts.peakPages = peakPages.load(std::memory_order_relaxed);
    counts.peakAllocs = peakBlocks.load(std::memory_order_relaxed);
    counts.peakReqSize = counts.peakUsedSize = peakBytes.load(std::memory_order_relaxed);
    return counts;
}

AllocatorStatistics PackedAllocator::Statistics()
{
    EveryHeapHeld hold(*this);
    return StatisticsLocked();
}

uint32_t PackedAllocator::FreePageCount()
{
    return PageCount(&PackedHeap::freePages);
}

uint32_t PackedAllocator::FullPageCount()
{
    return PageCount(&PackedHeap::fullPages);
}

// Counts tree nodes, which are whole runs, whereas the `pages` statistic adds up the 4096-byte
// pages in them.
uint32_t PackedAllocator::PageCount(AvlTree PackedHeap::*trees)
{
    EveryHeapHeld hold(*this);
    uint32_t count = 0;
    for (const PackedHeap& heap : heaps)
    {
        count += (heap.*trees).Count();
    }
    return count;
}

PackedAllocatorPage* PackedAllocator::PageFor(PackedHeap& heap, uint32_t need, uint32_t size)
{
    AvlNode* last = heap.freePages.LastNode();
    // Runs are ordered by their longest free range, so if the last one is too short, no other in
    // this heap will do.
    if (last != nullptr && PackedAllocatorPage::Of(last)->largestFree >= need)
    {
        // Picks the run whose longest range is the smallest that still suffices, which spares
        // longer ranges for larger requests. It cannot be null, because the last run qualifies.
        return PackedAllocatorPage::Of(heap.freePages.LowerBound(need));
    }
    // In 64 bits: near 4 GB the sum does not fit 32, and the page manager refuses such a run.
    const uint64_t span = uint64_t(need) + PackedAllocatorPage::BlockAreaOffset - 1;
    // Rounds need plus BlockAreaOffset up to whole pages, with a minimum of four. A sum of 16384
    // gives 16383 / 4096 + 1 = 4 pages, and 16385 gives 5.
    const uint32_t count = static_cast<uint32_t>(std::max<uint64_t>(4, span / PageSize + 1));
    void* memory = pages->AllocatePages(this, count);
    if (memory == nullptr)
    {
        WarnNoPage(size);
        return nullptr;
    }
    // The heap's index is stored in the run, which is how Free finds the right lock later.
    PackedAllocatorPage* page =
        PackedAllocatorPage::SetUp(memory, count, static_cast<uint32_t>(&heap - heaps));
    heap.freePages.Insert(&page->node, reinterpret_cast<uintptr_t>(page));
    Shift(heap.pages, count);
    // One bit per heap in a 32-bit mask, so heap indexes must stay below 32.
    const uint32_t bit = 1u << page->heap;
    if ((heapsInUse.load(std::memory_order_relaxed) & bit) == 0)
    {
        // Other heaps may set their own bits at the same time, hence the atomic or. The test
        // before it saves that shared write once the bit is set.
        heapsInUse.fetch_or(bit, std::memory_order_relaxed);
    }
    return page;
}

// Call after Allocate has shortened a range of `page`, which must still be in freePages.
// `largestFree` is the tree's key, so it changes in place only where the order survives, and
// otherwise while the node is unlinked.
void PackedAllocator::RefileAfterCarve(PackedHeap& heap, PackedAllocatorPage* page)
{
    const uint32_t largest = page->freeSpace.Largest();
    if (IsFull(page, largest))
    {
        heap.freePages.Erase(&page->node);
        page->largestFree = largest;
        heap.fullPages.Insert(&page->node, reinterpret_cast<uintptr_t>(page));
        Shift(heap.pagesFull, page->pageCount);
    }
    else if (largest != page->largestFree)
    {
        // The key can only have shrunk, so just the node before can now be out of order. With keys
        // 64, 208 and 512, a drop from 512 to 304 stays in place, while a drop to 160 needs
        // refiling ahead of 208.
        AvlNode* before = heap.freePages.PrevNode(&page->node);
        if (before != nullptr && PackedAllocatorPage::Of(before)->largestFree > largest)
        {
            heap.freePages.Erase(&page->node);
            page->largestFree = largest;
            heap.freePages.Insert(&page->node, reinterpret_cast<uintptr_t>(page));
        }
        else
        {
            page->largestFree = largest;
        }
    }
}

void* PackedAllocator::Malloc(uint32_t size)
{
    // A size whose rounded block length does not fit 32 bits can only fail.
    if (size > 0xFFFFFFFFu - HeaderSize - 15)
    {
        WarnNoPage(size);
        return nullptr;
    }
    // The minimum leaves room for a Range once the block is freed. On 32-bit a Range is 40 bytes,
    // so a request that needs 40 or less with its header gets 48.
    const uint32_t need = RoundUp16(std::max(size + HeaderSize, MinBlock));
    PackedHeap& heap = EnterHeapOfThread();
    platform::ScopedLock hold(heap.lock, platform::ScopedLock::AlreadyEntered);
    PackedAllocatorPage* page = PageFor(heap, need, size);
    if (page == nullptr)
    {
        return nullptr;
    }
    // Allocate may raise this when the remainder could not hold a Range. On 32-bit, 64 bytes from
    // a range of 96 would leave 32, under 40, so the block gets all 96.
    uint32_t length = need;
    PackedBlockHeader* block =
        reinterpret_cast<PackedBlockHeader*>(page->freeSpace.Allocate(length));
    UnpoisonMemory(block, length);
    block->marker = PackedBlockHeader::Marker;
    // Records the usable bytes really handed out, which may exceed `size`. Free rebuilds the
    // block's full length from this value.
    block->size = length - HeaderSize;
    ++page->allocCount;
    Shift(heap.blocks, 1);
    Shift(heap.bytes, block->size);
    heap.rising = true;
    RefileAfterCarve(heap, page);
    return block->Payload();
}

void PackedAllocator::Free(void* p)
{
    if (p == nullptr)
    {
        return;
    }
    // The block's run is found before the lock: the page map needs none, and the run stays
    // the block's until the block is freed.
    // So is its heap, which the page keeps for its life.
    PackedAllocatorPage* page = static_cast<PackedAllocatorPage*>(pages->GetRunStart(p));
    // This may not be the calling thread's heap: a block returns to the run it was carved from.
    PackedHeap& heap = heaps[page->heap];
    platform::ScopedLock hold(heap.lock);
    FreeLocked(heap, page, p);
}

// `filedFull` must describe the run as it was before the free, since that decides which tree holds
// it; its free space has changed by now.
void PackedAllocator::ReleasePage(PackedHeap& heap, PackedAllocatorPage* page, bool filedFull)
{
    if (filedFull)
    {
        heap.fullPages.Erase(&page->node);
        Shift(heap.pagesFull, 0u - page->pageCount);
    }
    else
    {
        heap.freePages.Erase(&page->node);
    }
    Shift(heap.pages, 0u - page->pageCount);
    // Comes last, because the tree node and the page count lie in the memory given back.
    pages->FreePages(this, page, page->pageCount);
}

void PackedAllocator::FreeLocked(PackedHeap& heap, PackedAllocatorPage* page, void* p)
{
    if (heap.rising)
    {
        // This heap's use turns from rising to falling: the moment the totals may peak.
        RaisePeaksAtTurn(heap);
    }
    PackedBlockHeader* block = PackedBlockHeader::Of(p);
    // Read before the block joins the free space, whose bookkeeping may overwrite the header.
    const uint32_t size = block->size;
    Shift(heap.blocks, 0u - 1);
    Shift(heap.bytes, 0u - size);
    // Taken before the insertion below, as it tells which tree the run is filed in.
    const bool wasFull = IsFull(page, page->freeSpace.Largest());
    const uint32_t oldKey = page->largestFree;
    page->freeSpace.Insert(reinterpret_cast<uintptr_t>(block), size + HeaderSize);
    // The first MinBlock bytes stay accessible because they may now hold the new range's tree
    // nodes.
    PoisonFreeMemory(reinterpret_cast<char*>(block) + MinBlock, size + HeaderSize - MinBlock);
    if (--page->allocCount == 0)
    {
        ReleasePage(heap, page, wasFull);
        return;
    }
    const uint32_t largest = page->freeSpace.Largest();
    const bool isFull = IsFull(page, largest);
    // The freed bytes did not lengthen the longest range, so the filing still holds. An example is
    // a block that merges into a range of 160 while another has 512.
    if (largest == oldKey)
    {
        return;
    }
    AvlTree& tree = wasFull ? heap.fullPages : heap.freePages;
    // Freeing can only raise the key, so here it is the node after that could end up out of order,
    // the reverse of RefileAfterCarve.
    AvlNode* after = tree.NextNode(&page->node);
    const bool orderHolds =
        after == nullptr || PackedAllocatorPage::Of(after)->largestFree >= largest;
    // The run stays put if its neighbour allows the new key and it need not change trees. Growing
    // free space can move a run out of the full tree but not into it.
    if (orderHolds && (!wasFull || isFull))
    {
        page->largestFree = largest;
        return;
    }
    tree.Erase(&page->node);
    page->largestFree = largest;
    (isFull ? heap.fullPages : heap.freePages)
        .Insert(&page->node, reinterpret_cast<uintptr_t>(page));
    if (wasFull && !isFull)
    {
        Shift(heap.pagesFull, 0u - page->pageCount);
    }
}

void* PackedAllocator::Realloc(void* p, uint32_t size)
{
    if (p == nullptr)
    {
        return Malloc(size);
    }
    // The block is the caller's until it is freed: deciding, allocating and copying need no
    // lock beyond Malloc's and Free's own.
    const uint32_t current = PackedBlockHeader::Of(p)->size;
    // Sizes that RoundUp16 would wrap become the largest value, which Malloc refuses, so such a
    // request fails and leaves the old block intact.
    const uint32_t rounded = size > 0xFFFFFFF0u ? 0xFFFFFFFFu : RoundUp16(size);
    // Keeps the block unless it would be more than half empty. With 512 usable bytes, a request
    // for 300 rounds to 304 and stays, while 200 rounds to 208, below 256, and moves. Results up
    // to 32 stay whatever the block's size, which includes a request for 0.
    if (rounded <= current && (rounded <= 32 || rounded >= current / 2))
    {
        // The kept block still counts as requested the size that Free takes away again, or
        // reqSize would wrap below zero when it is freed.
        return p;
    }
    void* moved = Malloc(rounded);
    if (moved == nullptr)
    {
        // If shrinking fails, the old block still serves. If growing fails, null is returned and
        // `p` remains valid.
        return current >= rounded ? p : nullptr;
    }
    std::memcpy(moved, p, std::min(current, rounded));
    Free(p);
    return moved;
}

// Tag, file and line are ignored. Unlike Realloc it reports failure by throwing, and the old block
// is then still the caller's.
void* PackedAllocator::ReallocDebug(void* p, uint32_t size, uint32_t, const char*, unsigned long)
{
    void* result = Realloc(p, size);
    if (result == nullptr)
    {
        throw MemoryException("There is not enough memory!");
    }
    return result;
}

void PackedAllocator::FreeAll()
{
    EveryHeapHeld hold(*this);
    // What was handed out until now still counts toward the peaks.
    StatisticsLocked();
    for (PackedHeap& heap : heaps)
    {
        heap.ClearCounts();
        for (AvlTree* tree : {&heap.freePages, &heap.fullPages})
        {
            while (AvlNode* node = tree->FirstNode())
            {
                PackedAllocatorPage* page = PackedAllocatorPage::Of(node);
                // Unlinked before its pages go back, since the node lies inside them; FirstNode
                // then yields the next run.
                tree->Erase(node);
                pages->FreePages(this, page, page->pageCount);
            }
        }
    }
}

void* PackedAllocator::MoveTo(Allocator* target, void* p, uint32_t size)
{
    return MoveToDebug(target, p, size, 0, "common\\src\\base\\memory\\packedallocator", __LINE__);
}

void* PackedAllocator::MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t, const char*,
                                   unsigned long)
{
    // On failure null is returned and `p` is untouched. The old block is freed only after its
    // bytes are copied, and Free does its own locking.
    void* moved = target->Malloc(size);
    if (moved != nullptr)
    {
        std::memcpy(moved, p, std::min(PackedBlockHeader::Of(p)->size, size));
        Free(p);
    }
    return moved;
}

void PackedAllocator::DumpStatistics(uint32_t flags, const uint32_t*, const uint32_t*,
                                     DebuggerStream* stream, const char* title)
{
    // Keeps the trees and blocks still while they are walked.
    EveryHeapHeld hold(*this);
    DebuggerStream* out = OpenDump(stream, title);
    if (out == nullptr)
    {
        return;
    }
    const uintptr_t self = reinterpret_cast<uintptr_t>(this);
    if ((flags & 1) != 0)
    {
        out->Print("\r\nDumping memory usage statistics for PackedAllocator " HWPROBE_ADDRESS
                   "\tOverhead per alloc: %u\r\n",
                   self, HeaderSize);
        AllocatorStatistics::PrintHeader(*out, nullptr);
        StatisticsLocked().PrintRow(*out, nullptr);
    }
    // Flag 4 yields just this heading.
    if ((flags & 4) != 0)
    {
        out->Print("\r\nDumping tags statistics for PackedAllocator " HWPROBE_ADDRESS
                   "\tOverhead per alloc: %u\r\n",
                   self, HeaderSize);
    }
    bool anyPage = false;
    for (const PackedHeap& heap : heaps)
    {
        anyPage = anyPage || heap.freePages.Count() != 0 || heap.fullPages.Count() != 0;
    }
    // 10 is 2 + 8: flag 2 lists blocks and flag 8 lists free ranges. DumpPage tests them
    // separately.
    if ((flags & 10) != 0)
    {
        if (anyPage)
        {
            out->Print("\r\nDumping page statistics for PackedAllocator " HWPROBE_ADDRESS "\r\n",
                       self);
        }
        // Every heap's pages that serve requests, then every heap's full ones.
        for (AvlTree PackedHeap::*trees : {&PackedHeap::freePages, &PackedHeap::fullPages})
        {
            for (const PackedHeap& heap : heaps)
            {
                const AvlTree& tree = heap.*trees;
                for (AvlNode* node = tree.FirstNode(); node != nullptr; node = tree.NextNode(node))
                {
                    DumpPage(PackedAllocatorPage::Of(node), flags, *out);
                }
            }
        }
        if (anyPage)
        {
            out->Print("\r\nEnd of page statistics for PackedAllocator " HWPROBE_ADDRESS "\r\n",
                       self);
        }
    }
    out->FlushPending();
}

// The caller holds the run's heap. The walk also checks the run: free ranges and blocks must fill
// the area without gap or overlap, and the closing totals are printed only if they do.
void PackedAllocator::DumpPage(PackedAllocatorPage* page, uint32_t flags, DebuggerStream& stream)
{
    const AvlTree& ranges = page->freeSpace.AddressTree();
    const uintptr_t area = page->BlockArea();
    const uintptr_t end = page->End();
    if ((flags & 2) != 0)
    {
        stream.Print("%-12s\t%12s\r\n", "Address", "Used size");
    }
    // Walk the area: free ranges from the address tree, blocks by their sizes in between.
    uintptr_t at = area;
    uintptr_t freeBytes = 0;
    uintptr_t usedBytes = 0;
    uint32_t blocks = 0;
    AvlNode* range = ranges.FirstNode();
    bool consistent = true;
    while (at < end)
    {
        if (range != nullptr)
        {
            const uintptr_t start = range->value;
            const uintptr_t length = FreeSpaceMap::RangeLength(range);
            // Comparing with `end - start` avoids adding a bad length to an address, which could
            // wrap.
            if (start < area || start >= end || length > end - start)
            {
                return; // a free range outside the block area stops the dump
            }
            // A zero length is not accepted here, as `at` would not advance; it falls through to
            // the inconsistent case.
            if (start == at && length != 0)
            {
                freeBytes += length;
                at += length;
                range = ranges.NextNode(range);
                continue;
            }
            // A range beginning before `at` overlaps what was already walked. One beginning later
            // means that a block should lie here.
            if (start <= at)
            {
                consistent = false;
                break;
            }
        }
        PackedBlockHeader* block = reinterpret_cast<PackedBlockHeader*>(at);
        // Widened first, so that a large size plus the header is not summed in 32 bits on 64-bit
        // platforms.
        const uintptr_t length = uintptr_t(block->size) + HeaderSize;
        if (at + length > end)
        {
            consistent = false;
            break;
        }
        if ((flags & 2) != 0)
        {
            stream.Print(HWPROBE_ADDRESS "\t%14u\r\n",
                         reinterpret_cast<uintptr_t>(block->Payload()), block->size);
        }
        usedBytes += length;
        ++blocks;
        at += length;
    }
    consistent = consistent && at == end && freeBytes + usedBytes == end - area &&
                 blocks == page->allocCount;
    if ((flags & 2) != 0 && consistent)
    {
        stream.Print("Number of allocations: %u\r\n\r\n", page->allocCount);
    }
    // The free list comes from the address tree alone, so it is printed even when the walk above
    // found a mismatch.
    if ((flags & 8) != 0 && ranges.Count() != 0)
    {
        stream.Print("\r\nFreelist PackedAllocatorPage: " HWPROBE_ADDRESS
                     " PageCount: %u PageSize: %u\r\n%-12s\t%12s\r\n",
                     reinterpret_cast<uintptr_t>(page), page->pageCount, page->pageCount * PageSize,
                     "Address", "size");
        uint32_t written = 0;
        for (AvlNode* node = ranges.FirstNode(); node != nullptr; node = ranges.NextNode(node))
        {
            stream.Print(HWPROBE_ADDRESS "\t%16u\r\n", node->value,
                         FreeSpaceMap::RangeLength(node));
            ++written;
        }
        if (consistent && written != 0)
        {
            stream.Print("Number of nodes: %u\r\n", written);
        }
    }
}

uint32_t PackedAllocator::GetMaxAllocSize()
{
    // A nominal limit: Malloc itself turns down sizes above 0xFFFFFFFF - HeaderSize - 15.
    return 0xFFFFFFFFu;
}

int PackedAllocator::GetCategory()
{
    return categoryId;
}

} // namespace vek

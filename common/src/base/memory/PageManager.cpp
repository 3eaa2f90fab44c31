#include "common/src/base/memory/PageManager.h"

#include "common/src/base/AddressFormat.h"
#include "common/src/base/ErrorManager.h"
#include "common/src/base/InstanceManager.h"
#include "common/src/base/memory/Allocator.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "common/src/base/memory/MemoryException.h"
#include "common/src/base/memory/MetaPage.h"
#include "common/src/base/memory/PageManagerNative.h"
#include "common/src/base/memory/Poison.h"
#include "platform/ScopedLock.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace vek
{
namespace
{
// The manager itself, its region descriptors and the registry are allocated here and must be freed
// through the same allocator.
Allocator* Bookkeeping()
{
    return GetAllocator(AllocatorFrameworkObject);
}

void Raise(uint32_t& value, uint32_t& peak, uint32_t next)
{
    value = next;
    peak = std::max(peak, next);
}

std::atomic<PageManager*> instance{nullptr};

PageManager* Create()
{
    void* block = AllocOrThrow(Bookkeeping(), sizeof(PageManager));
    try
    {
        return new (block) PageManager;
    }
    catch (...)
    {
        Bookkeeping()->Free(block);
        throw;
    }
}

void Destroy()
{
    if (PageManager* pages = InstanceManager::Take(instance))
    {
        pages->~PageManager();
        Bookkeeping()->Free(pages);
    }
}
} // namespace

PageManager* PageManager::Get()
{
    return InstanceManager::Get(instance, InstanceManager::SingletonPageManager, &Create, &Destroy);
}

struct PageManager::Spare
{
    Spare* next;
    uint32_t size;
};

PageManager::PageManager()
    : initialSize(RegionGranularity), maxReserved(UINTPTR_MAX), growSize(RegionGranularity),
      reservedBytes(0), base(0), limit(0), registryCount(0), registry(nullptr), pagesReserved(0),
      pagesInUse(0), runs(0), peakPagesReserved(0), peakPagesInUse(0), peakRuns(0), nextSequence(0),
      spares(nullptr), spareBytes(0), spareLimit(DefaultSpareLimit)
{
    RegisterMemoryCategory();
    limit = PageManagerNative::Get()->GetAddressRange().highest;
    partialByEnd.Init(MetaPage::EndKey());
    partialByAge.Init(MetaPage::AgeKey());
    fullByEnd.Init(MetaPage::EndKey());
    fullByAge.Init(MetaPage::AgeKey());
    lock.Initialize();
}

// DestroyRegion unfiles the region, which is what moves these loops on. Passing false sends the
// memory straight back instead of adding to the spares, which are emptied afterwards.
PageManager::~PageManager()
{
    for (AvlTree* tree : {&partialByEnd, &fullByEnd})
    {
        while (AvlNode* node = tree->FirstNode())
        {
            DestroyRegion(MetaPage::Of(node), false);
        }
    }
    ReleaseSpares(0);
    Bookkeeping()->Free(registry);
    lock.Destroy();
}

void PageManager::File(MetaPage* region, bool full)
{
    region->filedFull = full;
    (full ? fullByEnd : partialByEnd).Insert(&region->byEnd, reinterpret_cast<uintptr_t>(region));
    (full ? fullByAge : partialByAge).Insert(&region->byAge, reinterpret_cast<uintptr_t>(region));
}

// filedFull must still name the pair the region was filed in, so a move between pairs calls this
// before File.
void PageManager::Unfile(MetaPage* region)
{
    (region->filedFull ? fullByEnd : partialByEnd).Erase(&region->byEnd);
    (region->filedFull ? fullByAge : partialByAge).Erase(&region->byAge);
}

uintptr_t PageManager::TakePages(MetaPage* region, uint32_t count)
{
    const uintptr_t address = region->freePages.Allocate(count);
    region->usedPages += count;
    Raise(region->pagesInUse, region->peakPagesInUse, region->pagesInUse + count);
    Raise(region->runs, region->peakRuns, region->runs + 1);
    return address;
}

MetaPage* PageManager::CreateRegion(uint32_t count)
{
    // Sizes stay 32-bit on every target: a run whose byte size does not fit is refused.
    if (count == 0 || count > (0xFFFFFFFFu - RegionGranularity) / PageSize)
    {
        return nullptr;
    }
    const uint32_t needed = count * PageSize;
    // The size is at least the growth step, is cut to the room left under maxReserved, then
    // rounded up to whole regions. With room for three quarters of one region, a request that fits
    // one region therefore still gets it; a larger one is refused below.
    uint32_t size = std::max(reservedBytes != 0 ? growSize : initialSize, needed);
    const uintptr_t room = maxReserved > reservedBytes ? maxReserved - reservedBytes : 0;
    size = static_cast<uint32_t>(std::min<uintptr_t>(size, room));
    size = (size + RegionGranularity - 1) & ~(RegionGranularity - 1);
    if (size < needed)
    {
        return nullptr;
    }
    void* memory = CommitRegion(size);
    if (memory == nullptr)
    {
        return nullptr;
    }
    void* descriptor = Bookkeeping()->Malloc(sizeof(MetaPage));
    if (descriptor == nullptr)
    {
        ReleaseRegion(memory, size, false);
        return nullptr;
    }
    MetaPage* region = new (descriptor) MetaPage();
    region->regionBase = reinterpret_cast<uintptr_t>(memory);
    region->first = (region->regionBase + PageSize - 1) & ~uintptr_t(PageSize - 1);
    // Partial pages at both ends are left out. A base of 0x10800 with size 0x10000 gives first
    // 0x11000 and 0xF800 / 0x1000 = 15 pages.
    region->pageCount =
        static_cast<uint32_t>((region->regionBase + size - region->first) / PageSize);
    region->end = region->first + uintptr_t(region->pageCount) * PageSize;
    region->regionSize = size;
    region->pages = region->peakPages = region->pageCount;
    // Until this succeeds nothing has been filed or counted, so a failure has just the memory and
    // the descriptor to undo.
    if (!pageMap.Map(region->first, region->pageCount))
    {
        ReleaseRegion(memory, size, false);
        Bookkeeping()->Free(region);
        return nullptr;
    }
    region->sequence = nextSequence++;
    region->freePages.Init(PageSize);
    region->freePages.Insert(region->first, region->pageCount);
    PoisonFreeMemory(reinterpret_cast<char*>(region->first) + sizeof(FreeSpaceMap::Range),
                     uintptr_t(region->pageCount) * PageSize - sizeof(FreeSpaceMap::Range));
    File(region, false);
    Raise(pagesReserved, peakPagesReserved, pagesReserved + region->pageCount);
    reservedBytes += size;
    return region;
}

void PageManager::DestroyRegion(MetaPage* region, bool mayKeep)
{
    pagesReserved -= region->pageCount;
    UnmapRegion(region->first, region->pageCount);
    reservedBytes -= region->regionSize;
    Unfile(region);
    ReleaseRegion(reinterpret_cast<void*>(region->regionBase), region->regionSize, mayKeep);
    Bookkeeping()->Free(region);
}

void* PageManager::CommitRegion(uint32_t size)
{
    for (Spare** link = &spares; *link != nullptr; link = &(*link)->next)
    {
        Spare* spare = *link;
        if (spare->size == size)
        {
            *link = spare->next;
            spareBytes -= size;
            UnpoisonMemory(spare, size);
            return spare;
        }
    }
    // Spares count toward the limit on committed memory: they make room for a fresh region.
    // (Rounding to whole regions may take `size` a little past the limit.)
    const uintptr_t room = maxReserved - reservedBytes;
    // CreateRegion has refused already when no room is left, so the subtraction above cannot wrap.
    // With a limit of 10 MB, 6 MB reserved and 1 MB wanted, up to 3 MB of spares may stay.
    ReleaseSpares(room > size ? room - size : 0);
    return PageManagerNative::Get()->CommitRegion(size);
}

void PageManager::ReleaseRegion(void* memory, uint32_t size, bool mayKeep)
{
    // The addresses may be mapped again for someone else: nothing of them stays marked.
    UnpoisonMemory(memory, size);
    // spareBytes stays within spareLimit because SetSpareLimit trims at once; otherwise this
    // subtraction would wrap and accept almost any size.
    if (mayKeep && size <= spareLimit - spareBytes)
    {
        // The newest spare is found first: its pages are the likeliest still to be cached.
        Spare* spare = static_cast<Spare*>(memory);
        spare->next = spares;
        spare->size = size;
        spares = spare;
        spareBytes += size;
        PoisonFreeMemory(spare + 1, size - sizeof(Spare));
        return;
    }
    PageManagerNative::Get()->ReleaseRegion(memory, size);
}

// Drops spares from the newest on until at most keep bytes remain. The link is read before the
// region goes, and passing false stops the region from returning to the list.
void PageManager::ReleaseSpares(uintptr_t keep)
{
    while (spares != nullptr && spareBytes > keep)
    {
        Spare* spare = spares;
        spares = spare->next;
        spareBytes -= spare->size;
        ReleaseRegion(spare, spare->size, false);
    }
}

void* PageManager::AllocatePages(Allocator* owner, uint32_t count)
{
    platform::ScopedLock hold(lock);
    uintptr_t address = 0;
    // The oldest region that fits is taken, so load gathers in older regions and newer ones get a
    // chance to empty and be released.
    for (AvlNode* node = partialByAge.FirstNode(); node != nullptr;
         node = partialByAge.NextNode(node))
    {
        MetaPage* region = MetaPage::Of(node);
        if (region->freePages.Largest() >= count)
        {
            address = TakePages(region, count);
            if (region->IsFull())
            {
                Unfile(region);
                File(region, true);
            }
            break;
        }
    }
    if (address == 0)
    {
        MetaPage* region = CreateRegion(count);
        if (region == nullptr)
        {
            return nullptr;
        }
        // A new region stays among the partial ones even when this run fills it.
        address = TakePages(region, count);
    }
    UnpoisonMemory(reinterpret_cast<void*>(address), uintptr_t(count) * PageSize);
    AssignPages(owner, address, count);
    Raise(pagesInUse, peakPagesInUse, pagesInUse + count);
    Raise(runs, peakRuns, runs + 1);
    return reinterpret_cast<void*>(address);
}

// End addresses are exclusive, so an address equal to one region's end can belong to the next
// region, hence UpperBound. Holds must still confirm the hit, as the address may lie in a gap
// before the region found.
MetaPage* PageManager::FindRegion(const AvlTree& byEnd, uintptr_t address, uint32_t count) const
{
    AvlNode* node = byEnd.UpperBound(address);
    MetaPage* region = node != nullptr ? MetaPage::Of(node) : nullptr;
    return region != nullptr && region->Holds(address, count) ? region : nullptr;
}

bool PageManager::IsOldest(const MetaPage* region) const
{
    uint32_t oldest = 0xFFFFFFFFu;
    for (const AvlTree* tree : {&partialByAge, &fullByAge})
    {
        if (AvlNode* node = tree->FirstNode())
        {
            oldest = std::min(oldest, MetaPage::Of(node)->sequence);
        }
    }
    return region->sequence == oldest;
}

void PageManager::FreePages(Allocator* owner, void* pointer, uint32_t count)
{
    platform::ScopedLock hold(lock);
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    ReleasePages(owner, address, count);
    MetaPage* region = FindRegion(partialByEnd, address, count);
    if (region == nullptr)
    {
        region = FindRegion(fullByEnd, address, count);
    }
    if (region == nullptr)
    {
        ErrorManager::ReportFatal(GetMemoryCategory(), "common\\src\\base\\memory\\metapage",
                                  __LINE__,
                                  "Unable to find the metapage containing page " HWPROBE_ADDRESS
                                  " [Length: %u] in the metapage manager!",
                                  address, count);
    }
    // The flag decides, not IsFull(): a region filled by its first run was left among the partial
    // ones and must not be looked for in the full trees.
    const bool wasFiledFull = region->filedFull;
    if (wasFiledFull)
    {
        Unfile(region);
    }
    region->usedPages -= count;
    region->pagesInUse -= count;
    region->runs -= 1;
    region->freePages.Insert(address, count);
    PoisonFreeMemory(reinterpret_cast<char*>(address) + sizeof(FreeSpaceMap::Range),
                     uintptr_t(count) * PageSize - sizeof(FreeSpaceMap::Range));
    if (wasFiledFull)
    {
        File(region, false);
    }
    pagesInUse -= count;
    runs -= 1;
    // An empty region is destroyed unless it is the oldest, which stays to serve later requests
    // while initialSize is not zero. With regions 3 and 5 alive, emptying 5 removes it and
    // emptying 3 does not.
    if (region->usedPages == 0 && !(initialSize != 0 && IsOldest(region)))
    {
        DestroyRegion(region, true);
    }
}

// Emptied slots are reused first. Otherwise the visible count grows by up to 8 at a time: the
// first allocator takes slot 0 and makes it 8, and a ninth takes slot 8. Throws when MaxAllocators
// slots are taken.
void PageManager::RegisterAllocator(Allocator* allocator)
{
    platform::ScopedLock hold(lock);
    const unsigned int count = registryCount.load(std::memory_order_relaxed);
    for (unsigned int i = 0; i < count; ++i)
    {
        if (registry[i] == nullptr)
        {
            registry[i] = allocator;
            return;
        }
    }
    if (count == MaxAllocators)
    {
        throw MemoryException("There is not enough memory!");
    }
    if (registry == nullptr)
    {
        // All entries at once: GetOwner reads the array without the lock, so it must never
        // move or be freed while the manager lives.
        registry = static_cast<Allocator**>(
            AllocOrThrow(Bookkeeping(), static_cast<uint32_t>(MaxAllocators * sizeof(Allocator*))));
        std::fill(registry, registry + MaxAllocators, nullptr);
    }
    const unsigned int grown = std::min(count + 8u, MaxAllocators);
    registry[count] = allocator;
    // Release order publishes the array pointer and the entry before the count, so a reader that
    // acquires this count finds both.
    registryCount.store(static_cast<uint8_t>(grown), std::memory_order_release);
}

// The allocator must have returned its pages, or their recorded index would point to whoever takes
// the slot next. The array itself is kept even when the count falls to 0.
void PageManager::UnregisterAllocator(Allocator* allocator)
{
    platform::ScopedLock hold(lock);
    const unsigned int count = registryCount.load(std::memory_order_relaxed);
    bool anyLeft = false;
    for (unsigned int i = 0; i < count; ++i)
    {
        if (registry[i] == allocator)
        {
            registry[i] = nullptr;
        }
        anyLeft = anyLeft || registry[i] != nullptr;
    }
    if (!anyLeft)
    {
        registryCount.store(0, std::memory_order_release);
    }
}

unsigned int PageManager::FindAllocatorIndex(Allocator* allocator) const
{
    const unsigned int count = registryCount.load(std::memory_order_acquire);
    for (unsigned int i = 0; allocator != nullptr && i < count; ++i)
    {
        if (registry[i] == allocator)
        {
            return i;
        }
    }
    return NoIndex;
}

// Affects regions created from now on; those already reserved beyond the new limit stay.
void PageManager::SetMaxReserved(uintptr_t bytes)
{
    platform::ScopedLock hold(lock);
    maxReserved = bytes;
}

void PageManager::SetSpareLimit(uint32_t bytes)
{
    platform::ScopedLock hold(lock);
    spareLimit = bytes;
    ReleaseSpares(bytes);
}

void PageManager::AssignPages(Allocator* owner, uintptr_t address, uint32_t count)
{
    pageMap.Assign(address, count, FindAllocatorIndex(owner));
}

// The owner is not compared with the recorded one; address and count alone decide.
void PageManager::ReleasePages(Allocator*, uintptr_t address, uint32_t count)
{
    pageMap.Release(address, count);
}

void PageManager::UnmapRegion(uintptr_t address, uint32_t count)
{
    pageMap.Unmap(address, count);
}

} // namespace vek

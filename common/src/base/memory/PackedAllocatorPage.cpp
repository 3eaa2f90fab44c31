#include "common/src/base/memory/PackedAllocatorPage.h"

#include "common/src/base/memory/Poison.h"

namespace vek
{

const uint32_t PackedAllocatorPage::BlockAreaOffset = (sizeof(PackedAllocatorPage) + 15) & ~15u;

PackedAllocatorPage* PackedAllocatorPage::SetUp(void* memory, uint32_t pageCount, uint32_t heap)
{
    PackedAllocatorPage* page = static_cast<PackedAllocatorPage*>(memory);
    page->headGuard = HeadGuard;
    page->pageCount = pageCount;
    page->allocCount = 0;
    page->tailGuard = TailGuard;
    page->heap = heap;
    page->freeSpace.Init(1);
    page->freeSpace.Insert(page->BlockArea(), pageCount * 4096 - BlockAreaOffset);
    page->largestFree = page->freeSpace.Largest();
    const uint32_t bookkeeping = sizeof(FreeSpaceMap::Range);
    PoisonFreeMemory(reinterpret_cast<char*>(page->BlockArea()) + bookkeeping,
                     page->largestFree - bookkeeping);
    return page;
}

} // namespace vek

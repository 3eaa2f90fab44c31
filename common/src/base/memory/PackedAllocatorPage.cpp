#include "common/src/base/memory/PackedAllocatorPage.h"

namespace vek
{

const uint32_t PackedAllocatorPage::BlockAreaOffset = (sizeof(PackedAllocatorPage) + 15) & ~15u;

PackedAllocatorPage* PackedAllocatorPage::SetUp(void* memory, uint32_t pageCount)
{
    PackedAllocatorPage* page = static_cast<PackedAllocatorPage*>(memory);
    page->headGuard = HeadGuard;
    page->pageCount = pageCount;
    page->allocCount = 0;
    page->tailGuard = TailGuard;
    page->freeSpace.Init(1);
    page->freeSpace.Insert(page->BlockArea(), pageCount * 4096 - BlockAreaOffset);
    page->largestFree = page->freeSpace.Largest();
    return page;
}

} // namespace vek

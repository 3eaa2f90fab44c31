#pragma once

#include "common/src/base/memory/Allocator.h"
#include "common/src/base/memory/AllocatorStatistics.h"
#include "common/src/base/memory/AvlTree.h"
#include "common/src/base/memory/PackedAllocatorPage.h"
#include "platform/RecursiveLock.h"

namespace vek
{

class PageManager;

// Blocks of any size, each behind a 16-byte header, carved best-fit from runs of pages. Pages
// are filed by their largest free range, so a request goes to the page that fits it most
// tightly; a page whose largest range is at most `threshold` (and every run of 26 pages or
// more) is filed as full and serves nothing until a free makes room.
class PackedAllocator : public Allocator
{
public:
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

    const AllocatorStatistics& Statistics() const { return stats; }
    const AvlTree& FreePages() const { return freePages; }
    const AvlTree& FullPages() const { return fullPages; }

private:
    bool IsFull(const PackedAllocatorPage* page, uint32_t largest) const
    {
        return page->pageCount > 25 || largest <= threshold;
    }
    PackedAllocatorPage* PageFor(uint32_t need, uint32_t size);
    void RefileAfterCarve(PackedAllocatorPage* page);
    void FreeLocked(PackedAllocatorPage* page, void* p);
    void ReleasePage(PackedAllocatorPage* page, bool filedFull);
    void DumpPage(PackedAllocatorPage* page, uint32_t flags, DebuggerStream& stream);

    AllocatorStatistics stats;
    int categoryId;
    platform::RecursiveLock lock;
    AvlTree freePages;
    AvlTree fullPages;
    uint32_t threshold;
    PageManager* pages;
};

} // namespace vek

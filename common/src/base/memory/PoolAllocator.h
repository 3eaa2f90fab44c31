#pragma once

#include "common/src/base/memory/Allocator.h"
#include "common/src/base/memory/AllocatorStatistics.h"
#include "common/src/base/memory/PoolAllocatorPage.h"
#include "platform/RecursiveLock.h"

namespace vek
{

class PageManager;

// Small blocks (1 to 256 bytes) in sixteen size classes of 16 to 256 bytes. Each class cuts
// single pages from the page manager into equal slots; a block's page, and so its class, is
// found by masking its address, so blocks carry no header.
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

    // The current and peak usage of one class, and of all classes together.
    const AllocatorStatistics& ClassStatistics(unsigned int index) const
    {
        return classes[index].stats;
    }
    const AllocatorStatistics& TotalStatistics() const { return totals; }

    // The class serving `size` bytes; 0 bytes are served as 1.
    static unsigned int ClassOf(uint32_t size);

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
    void FreeLocked(void* p);
    void ReleasePages(PageList& list);
    void DumpClassPages(const SizeClass& sizeClass, uint32_t flag, DebuggerStream& stream);
    void DumpPage(PoolAllocatorPage& page, uint32_t flag, DebuggerStream& stream);

    SizeClass classes[ClassCount];
    AllocatorStatistics totals;
    int categoryId;
    platform::RecursiveLock lock;
    PageManager* pages;
};

} // namespace vek

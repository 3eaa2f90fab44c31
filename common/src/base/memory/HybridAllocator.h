#pragma once

#include "common/src/base/memory/Allocator.h"

namespace vek
{

class PageManager;
class PackedAllocator;
class PoolAllocator;

// Routes each request to the first of its two parts whose size limit admits it, and moves a
// block between the parts when a reallocation crosses the limit. Blocks are freed through the
// owner the page map names, so the hybrid keeps no state of its own per block. When the first
// part is a pool, its blocks go through the calling thread's cache (PoolAllocator::MallocCached).
class HybridAllocator : public Allocator
{
public:
    HybridAllocator(Allocator* first, bool ownsFirst, Allocator* second, bool ownsSecond,
                    PageManager* pages = nullptr);
    ~HybridAllocator() override;

    void* Malloc(uint32_t size) override;
    void Free(void* p) override;
    void FreeAll() override;
    void* Realloc(void* p, uint32_t size) override;
    void DumpStatistics(uint32_t flags, const uint32_t* from, const uint32_t* to,
                        DebuggerStream* stream, const char* title) override;
    bool Validate() override;
    bool ValidatePointer(void* p) override;
    uint32_t GetMaxAllocSize() override;
    int GetCategory() override;
    void* ReallocDebug(void* p, uint32_t size, uint32_t tag, const char* file,
                       unsigned long line) override;
    void* MoveTo(Allocator* target, void* p, uint32_t size) override;
    void* MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t tag, const char* file,
                      unsigned long line) override;
    void Reserved16(uint32_t value) override;
    void Reserved17() override;

private:
    struct Part
    {
        Allocator* allocator;
        uint32_t maxSize;
        bool owned;
    };
    static const unsigned int PartCount = 2;

    // The index of the first part admitting `size` bytes, or PartCount.
    unsigned int PartFor(uint32_t size) const;
    // `owner`'s block `p` as a block of `size` bytes of `target`; null (`p` untouched) when
    // `target` has none.
    void* Move(Allocator* owner, Allocator* target, void* p, uint32_t size);

    Part parts[PartCount];
    PageManager* pages;
    // The first part when it is a pool, the second when it is a packed allocator, else null.
    PoolAllocator* cachedPool;
    PackedAllocator* packedPart;
};

} // namespace vek

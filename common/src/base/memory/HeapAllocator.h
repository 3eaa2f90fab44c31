#pragma once

#include "common/src/base/memory/Allocator.h"
#include "platform/RecursiveLock.h"

namespace vek
{

// The bootstrap allocator: the runtime library's heap behind one lock. It owns no pages, so
// its blocks are never freed by owner lookup.
class HWPROBE_API HeapAllocator : public Allocator
{
public:
    HeapAllocator();
    ~HeapAllocator() override;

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
    void* MoveTo(Allocator* target, void* p, uint32_t size) override;
    void* MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t tag, const char* file,
                      unsigned long line) override;

private:
    platform::RecursiveLock lock;
};

} // namespace vek

#pragma once

#include "platform/Export.h"

#include <cstdint>

namespace vek
{

class DebuggerStream;

// Base of every allocator. The order of the virtual operations is part of the binary
// interface: allocators are called through their table from every module.
class HWPROBE_API Allocator
{
public:
    Allocator();
    virtual ~Allocator();

    virtual void* Malloc(uint32_t size) = 0;
    virtual void Free(void* p) = 0;
    virtual void FreeAll() = 0;
    virtual void* Realloc(void* p, uint32_t size) = 0;
    // Writes usage tables to `stream` (the debugger stream when null). `from` and `to` default
    // to 0 and 0xFFFFFFFF when null.
    virtual void DumpStatistics(uint32_t flags, const uint32_t* from = nullptr,
                                const uint32_t* to = nullptr, DebuggerStream* stream = nullptr,
                                const char* title = nullptr) = 0;
    virtual void Reserved6(uint32_t);
    // Consistency checks; every allocator here answers true.
    virtual bool Validate();
    virtual bool ValidatePointer(void* p);
    virtual uint32_t GetMaxAllocSize() = 0;
    virtual int GetCategory() = 0;
    // The debug forms take a tag and the caller's file and line, which no allocator here
    // keeps: by default they are the plain operations.
    virtual void* MallocDebug(uint32_t size, uint32_t tag, const char* file, unsigned long line);
    virtual void* ReallocDebug(void* p, uint32_t size, uint32_t tag, const char* file,
                               unsigned long line);
    virtual void FreeDebug(void* p, const char* file, unsigned long line);
    virtual void* MoveTo(Allocator* target, void* p, uint32_t size) = 0;
    virtual void* MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t tag,
                              const char* file, unsigned long line) = 0;
    virtual void Reserved16(uint32_t);
    virtual void Reserved17();
    virtual void Reserved18(uint32_t, uint32_t);

    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

protected:
    // Where a statistics dump goes: `stream`, or the debugger stream when null (null when that
    // is gone). The dump's title, if any, is written first as plain text.
    static DebuggerStream* OpenDump(DebuggerStream* stream, const char* title);
};

// Allocates `size` bytes from `allocator`; throws vek::MemoryException ("There is not enough
// memory!") instead of returning null.
HWPROBE_API void* AllocOrThrow(Allocator* allocator, uint32_t size);

} // namespace vek

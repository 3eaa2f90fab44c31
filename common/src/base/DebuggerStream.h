#pragma once

#include "platform/Export.h"
#include "platform/RecursiveLock.h"

#include <cstdint>

namespace vek
{

class DebuggerStreamBuffer;

// Buffered text stream to the debugger output, used by error reports and allocator dumps.
// Those write under different locks (the error manager's, each allocator's), so the stream
// holds a lock of its own around each write and flush. It is the innermost lock: under it
// only the debugger output is written.
class DebuggerStream
{
public:
    // The process-wide stream, created on first use.
    static DebuggerStream* Get();

    explicit DebuggerStream(DebuggerStreamBuffer* buffer);
    // Emits what is still pending.
    virtual ~DebuggerStream();
    DebuggerStream(const DebuggerStream&) = delete;
    DebuggerStream& operator=(const DebuggerStream&) = delete;

    // Appends `length` bytes, emitting every buffer that fills up; returns the bytes taken.
    std::uint32_t Write(const void* data, std::uint32_t length);
    // Emits the text gathered so far.
    void FlushPending();
    // printf into the stream; a result longer than 2047 characters keeps its first 2047.
    // Returns the bytes written.
    std::uint32_t Print(const char* format, ...) HWPROBE_PRINTF(2, 3);

private:
    DebuggerStreamBuffer* buffer;
    char* begin; // null while no buffer is held
    char* pos;
    char* end;
    std::uint32_t total; // bytes written over the stream's life
    platform::RecursiveLock lock;
};

} // namespace vek

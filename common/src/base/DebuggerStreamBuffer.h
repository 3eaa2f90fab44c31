#pragma once

#include <cstdint>

namespace vek
{

// The character buffer behind a DebuggerStream: text gathers here and is emitted to the
// debugger output as one string.
class DebuggerStreamBuffer
{
public:
    static const std::uint32_t Capacity = 1024;

    DebuggerStreamBuffer() = default;
    virtual ~DebuggerStreamBuffer() = default;
    DebuggerStreamBuffer(const DebuggerStreamBuffer&) = delete;
    DebuggerStreamBuffer& operator=(const DebuggerStreamBuffer&) = delete;

    // Hands out the whole buffer but the last byte, which the terminating NUL needs.
    virtual void Acquire(std::uint32_t total, char** begin, char** pos, char** end);
    // Emits the text between the buffer start and `pos`.
    virtual void Flush(char* begin, char* pos);
    // Emits a full buffer.
    virtual void FlushAll(char* begin);

private:
    char chars[Capacity];
};

} // namespace vek

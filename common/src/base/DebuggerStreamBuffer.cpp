#include "common/src/base/DebuggerStreamBuffer.h"

#include "platform/DebugOutput.h"

#include <chrono>
#include <thread>

namespace vek
{

void DebuggerStreamBuffer::Acquire(std::uint32_t, char** begin, char** pos, char** end)
{
    *begin = chars;
    *pos = chars;
    *end = chars + Capacity - 1;
}

void DebuggerStreamBuffer::Flush(char*, char* pos)
{
    *pos = '\0';
    platform::WriteDebugOutput(chars);
    // A debugger reading the output may drop text that arrives too fast.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DebuggerStreamBuffer::FlushAll(char* begin)
{
    Flush(begin, chars + Capacity - 1);
}

} // namespace vek

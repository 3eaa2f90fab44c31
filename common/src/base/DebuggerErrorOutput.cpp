/*
 * Passes each report, with its terminating NUL, to the debugger stream and flushes it at once;
 * without a stream the report is dropped.
 */
#include "common/src/base/DebuggerErrorOutput.h"

#include "common/src/base/DebuggerStream.h"

#include <cstring>

namespace vek
{

void DebuggerErrorOutput::Write(const char* text)
{
    if (DebuggerStream* stream = DebuggerStream::Get())
    {
        stream->Write(text, static_cast<std::uint32_t>(std::strlen(text) + 1));
        stream->FlushPending();
    }
}

} // namespace vek

#pragma once

#include "platform/Export.h"

namespace platform
{

using DebugOutputHandler = void (*)(const char* text, void* context);

// Writes a text to the debugger output: the system's debugger channel where there is one,
// the sink named by HWPROBE_DEBUG_OUTPUT ("stderr" or a file path, appended to), and the
// handler installed by the host, if any.
HWPROBE_API void WriteDebugOutput(const char* text);

// Whether diagnostics were asked for: HWPROBE_DEBUG_OUTPUT names a sink. Texts that only
// trace the library's own workings are written only then.
HWPROBE_API bool IsDebugOutputRequested();

// Installs a process-wide handler that receives every debugger-output text (null removes it).
HWPROBE_API void SetDebugOutputHandler(DebugOutputHandler handler, void* context);

} // namespace platform

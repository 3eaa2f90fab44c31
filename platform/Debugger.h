#pragma once

#include "platform/Export.h"

namespace platform
{

// Whether a debugger is attached to (POSIX: tracing) this process.
HWPROBE_API bool IsDebuggerAttached();

// Breaks into the attached debugger. Without one it does nothing: a break instruction with
// no debugger to catch it would end the process.
HWPROBE_API void BreakIntoDebugger();

} // namespace platform

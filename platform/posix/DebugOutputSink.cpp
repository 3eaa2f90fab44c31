#include "platform/DebugOutputSink.h"

namespace platform
{

// POSIX has no debugger channel of its own: HWPROBE_DEBUG_OUTPUT and the installed handler
// are the only readers.
void WriteToSystemDebugger(const char*) {}

} // namespace platform

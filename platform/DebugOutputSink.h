#pragma once

namespace platform
{

// The operating system's own debugger channel (nothing on POSIX).
void WriteToSystemDebugger(const char* text);

} // namespace platform

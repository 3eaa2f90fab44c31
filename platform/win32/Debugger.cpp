/*
 * Asks Windows whether a debugger is attached to this process, and raises a breakpoint on request.
 */
#include "platform/Debugger.h"
#include "platform/SystemDebugBreak.h"

#include <windows.h>

namespace platform
{

bool IsDebuggerAttached()
{
    return IsDebuggerPresent() != FALSE;
}

void SystemDebugBreak()
{
    DebugBreak();
}

} // namespace platform

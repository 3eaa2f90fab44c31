/*
 * Checks at every call, so a debugger attached later is noticed too.
 */
#include "platform/Debugger.h"

#include "platform/SystemDebugBreak.h"

namespace platform
{

void BreakIntoDebugger()
{
    if (IsDebuggerAttached())
    {
        SystemDebugBreak();
    }
}

} // namespace platform

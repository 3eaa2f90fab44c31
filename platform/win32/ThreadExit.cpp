#include "platform/ThreadExit.h"

#include <windows.h>

namespace platform
{
namespace
{
// Fiber-local storage calls its callback when a thread ends, whether or not the module takes
// thread notifications (hwprobe turns them off in DllMain).
DWORD slot = FLS_OUT_OF_INDEXES;
ThreadExitFunction hook;

VOID WINAPI Ended(PVOID value)
{
    if (value != nullptr)
    {
        hook(value);
    }
}
} // namespace

bool InstallThreadExitHook(ThreadExitFunction function)
{
    hook = function;
    slot = FlsAlloc(&Ended);
    return slot != FLS_OUT_OF_INDEXES;
}

void RemoveThreadExitHook()
{
    FlsFree(slot);
    slot = FLS_OUT_OF_INDEXES;
}

void SetThreadExitValue(void* value)
{
    FlsSetValue(slot, value);
}

} // namespace platform

/*
 * Detects a tracer through the TracerPid field of /proc/self/status, which is nonzero while
 * another process traces this one, and breaks by raising SIGTRAP on the calling thread.
 */
#include "platform/Debugger.h"
#include "platform/SystemDebugBreak.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform
{

bool IsDebuggerAttached()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    // Without a readable /proc the answer is no.
    if (status == nullptr)
    {
        return false;
    }
    bool traced = false;
    char line[256];
    while (std::fgets(line, sizeof(line), status) != nullptr)
    {
        if (std::strncmp(line, "TracerPid:", 10) == 0)
        {
            traced = std::strtol(line + 10, nullptr, 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return traced;
}

void SystemDebugBreak()
{
    std::raise(SIGTRAP);
}

} // namespace platform

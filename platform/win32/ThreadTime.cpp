/*
 * Adds up the calling thread's kernel and user processor time in seconds, giving 0 if Windows
 * cannot supply it.
 */
#include "platform/ThreadTime.h"

#include <windows.h>

namespace platform
{

double ThreadProcessorSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
    {
        return 0;
    }
    // Joins the two 32-bit halves: high 1 and low 0 make 4,294,967,296 ticks, about 429.5 seconds.
    const auto ticks = [](const FILETIME& time)
    { return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime; };
    // 100-nanosecond ticks.
    return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;
}

} // namespace platform

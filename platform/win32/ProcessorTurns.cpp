#include "platform/ProcessorTurns.h"

#include <windows.h>

namespace platform
{

namespace
{

const unsigned MaskBits = sizeof(DWORD_PTR) * 8;

} // namespace

ProcessorTurns::ProcessorTurns()
{
    // Windows tells a thread its own mask only as the one a change replaces: the process's mask
    // is set and the thread's put back at once.
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
    {
        return;
    }
    const DWORD_PTR own = SetThreadAffinityMask(GetCurrentThread(), process);
    if (own == 0)
    {
        return;
    }
    SetThreadAffinityMask(GetCurrentThread(), own);
    for (unsigned processor = 0; processor < MaskBits; ++processor)
    {
        if ((own & (DWORD_PTR(1) << processor)) != 0)
        {
            processors.push_back(processor);
        }
    }
}

bool ProcessorTurns::Allow(const unsigned* allowed, size_t count)
{
    DWORD_PTR mask = 0;
    for (size_t i = 0; i < count; ++i)
    {
        mask |= DWORD_PTR(1) << allowed[i];
    }
    return SetThreadAffinityMask(GetCurrentThread(), mask) != 0;
}

} // namespace platform

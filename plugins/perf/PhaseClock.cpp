/*
 * Splits elapsed time into named laps on a steady clock, which changes to the system time cannot
 * disturb.
 */
#include "plugins/perf/PhaseClock.h"

#include "common/src/base/FormatString.h"

namespace Perf
{

PhaseClock::PhaseClock() : last(std::chrono::steady_clock::now()) {}

void PhaseClock::Lap(const std::string& name)
{
    const auto now = std::chrono::steady_clock::now();
    laps.emplace_back(name, std::chrono::duration<double, std::milli>(now - last).count());
    // The same reading ends one lap and starts the next, so no time falls between them.
    last = now;
}

std::string PhaseClock::Text() const
{
    std::string text;
    for (const auto& lap : laps)
    {
        text += vek::FormatString("%s%s %.1f ms", text.empty() ? "" : "; ", lap.first.c_str(),
                                  lap.second)
                    .c_str();
    }
    return text;
}

} // namespace Perf

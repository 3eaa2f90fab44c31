#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace Perf
{

// The wall time of the benchmark's phases, one after another, for the detection's log: where
// the time goes.
class PhaseClock
{
public:
    // Starts the first phase.
    PhaseClock();

    // Ends the running phase, naming it, and starts the next.
    void Lap(const std::string& name);

    // The phases in order: "processor 41.0 ms; memory 6.2 ms" (device names hold commas).
    std::string Text() const;

private:
    std::chrono::steady_clock::time_point last;
    std::vector<std::pair<std::string, double>> laps;
};

} // namespace Perf

#pragma once

#include "plugins/perf/BenchmarkCache.h"
#include "plugins/perf/MachineFacts.h"
#include "plugins/perf/PerfFigures.h"
#include "plugins/perf/WorkloadScale.h"

#include <functional>

namespace Detection
{
class IResultDatabase;
}

namespace Perf
{

// What the host asked for (BenchSetting): the cached figures while the hardware is the same,
// a fresh measurement, or no benchmark at all.
enum class BenchMode
{
    Cached,
    Rebench,
    Off
};

// The benchmark as a detection runs it: reads the machine's facts from the system and display
// probes' results, serves the figures from the cache while its fingerprint matches, else
// measures, rewrites the cache and writes the perf/ keys.
class PerfProbe
{
public:
    using Measure = std::function<PerfFigures(const MachineFacts& facts, WorkloadScale scale)>;

    PerfProbe(BenchmarkCache cache, Measure measure, WorkloadScale scale);

    void Run(Detection::IResultDatabase* results, BenchMode mode) const;

    // The HWPROBE_BENCH setting of this process; an unknown value counts as unset and
    // `problem` receives a sentence naming it.
    static BenchMode ModeFromEnvironment(std::string* problem);

    // A figure as the results show it: four significant digits, no exponent ("12345",
    // "45.67", "0.1234").
    static std::string FigureText(double value);

private:
    BenchmarkCache cache;
    Measure measure;
    WorkloadScale scale;
};

} // namespace Perf

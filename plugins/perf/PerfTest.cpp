/*
 * Joins the environment's mode, the registry cache, the real measurement and the build's workload
 * scale into one probe run for the detection.
 */
#include "plugins/perf/PerfTest.h"

#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "plugins/perf/MachineBenchmark.h"
#include "plugins/perf/PerfProbe.h"

namespace Perf
{

void PerfTest::Run(Detection::IResultDatabase* database)
{
    std::string problem;
    const BenchMode mode = PerfProbe::ModeFromEnvironment(&problem);
    if (!problem.empty())
    {
        // The sentence quotes the variable's value, so it is passed as an argument and not as the
        // format.
        Detection::TestLog::Write(Log::LevelWarning, "Perf", "%s", problem.c_str());
    }
    const PerfProbe probe(BenchmarkCache(HKEY_CURRENT_USER, "Software\\hwprobe\\Benchmark"),
                          MeasureMachine, BuildWorkloadScale());
    probe.Run(database, mode);
}

} // namespace Perf

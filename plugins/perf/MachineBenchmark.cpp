#include "plugins/perf/MachineBenchmark.h"

#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "plugins/common/VulkanLoader.h"
#include "plugins/perf/CpuBenchmark.h"
#include "plugins/perf/GpuBenchmark.h"
#include "plugins/perf/MemoryBenchmark.h"

#include <chrono>
#include <thread>

namespace Perf
{

PerfFigures MeasureMachine(const MachineFacts& facts, WorkloadScale scale)
{
    const auto start = std::chrono::steady_clock::now();
    PerfFigures figures;
    const unsigned threads =
        facts.usableCores > 0 ? facts.usableCores : std::thread::hardware_concurrency();
    const CpuFigures cpu = MeasureCpu(threads, scale);
    figures.cpuSingle = cpu.single;
    figures.cpuAll = cpu.all;
    figures.memoryBandwidth = MeasureMemoryBandwidth(facts.lastLevelCache, scale);
    GpuListing gpus = MeasureVulkanDevices(Probes::VulkanLoader::PlatformFileName(), scale);
    for (const std::string& problem : gpus.problems)
    {
        Detection::TestLog::Write(Log::LevelInfo, "Perf", "%s", problem.c_str());
    }
    figures.gpus = std::move(gpus.gpus);
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return figures;
}

} // namespace Perf

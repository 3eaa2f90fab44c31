#include "plugins/perf/MachineBenchmark.h"

#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "plugins/common/VulkanLoader.h"
#include "plugins/perf/BackgroundMeasurement.h"
#include "plugins/perf/CpuBenchmark.h"
#include "plugins/perf/GpuBenchmark.h"
#include "plugins/perf/MemoryBenchmark.h"
#include "plugins/perf/PhaseClock.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace Perf
{

PerfFigures MeasureMachine(const MachineFacts& facts, WorkloadScale scale)
{
    const auto start = std::chrono::steady_clock::now();
    PerfFigures figures;
    const unsigned threads =
        facts.usableCores > 0 ? facts.usableCores : std::thread::hardware_concurrency();
    PhaseClock phases;
    // One processor first, with nothing else in the process.
    const double alone = MeasureCpuSingle(scale);
    phases.Lap("one processor");
    // All processors while the GPU half and the memory copy set up (loading drivers, compiling
    // pipelines, the first use of their buffers): they take their turns beside the threads, whose
    // rates count processor time only. The memory copy and the devices are then timed one after
    // the other, never beside anything, since an emulated device works on the same processors
    // and memory.
    PhaseClock gpuPhases;
    BackgroundMeasurement<GpuListing> gpuHalf(
        [scale, threads, &gpuPhases](const std::function<void()>& beforeTiming)
        {
            GpuListing listing = MeasureVulkanDevices(Probes::VulkanLoader::PlatformFileName(),
                                                      scale, threads, &gpuPhases, beforeTiming);
            gpuPhases.Lap("Vulkan end");
            return listing;
        });
    BackgroundMeasurement<double> memoryCopy(
        [scale](const std::function<void()>& beforeTiming)
        { return MeasureMemoryBandwidth(scale, beforeTiming); });
    const AllProcessorRates all = MeasureCpuAll(threads, scale);
    figures.cpuAll = all.total;
    // The one-thread figure is the best rate one thread reached. Beside the others a thread can
    // only be held back, so one of all that ran faster shows that the thread alone was held back
    // (on a busy machine, by what ran on its processor between its turns): measured alone only,
    // the single rate fell up to a fifth below a thread of all, and their ratio overstated the
    // scaling.
    figures.cpuSingle = std::max(alone, all.fastestThread);
    phases.Lap("all processors");
    gpuHalf.WaitForSetUp();
    phases.Lap("waiting for the GPU set-up");
    memoryCopy.WaitForSetUp();
    phases.Lap("waiting for the memory buffers");
    figures.memoryBandwidth = memoryCopy.Finish();
    phases.Lap("memory");
    GpuListing gpus = gpuHalf.Finish();
    for (const std::string& problem : gpus.problems)
    {
        Detection::TestLog::Write(Log::LevelInfo, "Perf", "%s", problem.c_str());
    }
    figures.gpus = std::move(gpus.gpus);
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Detection::TestLog::Write(Log::LevelInfo, "Perf",
                              "The benchmark took %.1f ms; its processor half took: %s; its GPU "
                              "half, beside it, took: %s.",
                              figures.seconds * 1000, phases.Text().c_str(),
                              gpuPhases.Text().c_str());
    return figures;
}

} // namespace Perf

#include "plugins/perf/MachineBenchmark.h"

#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "plugins/common/VulkanLoader.h"
#include "plugins/perf/CpuBenchmark.h"
#include "plugins/perf/GpuBenchmark.h"
#include "plugins/perf/MemoryBenchmark.h"
#include "plugins/perf/PhaseClock.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <future>
#include <thread>

namespace Perf
{

namespace
{

// The GPU half on a thread of its own. It sets its devices up (loading drivers, compiling
// pipelines) at once, beside the processor's workload on all processors. The memory copy and the
// devices are timed one after the other, never beside anything, since an emulated device works on
// the same processors and memory.
class GpuHalf
{
public:
    GpuHalf(WorkloadScale scale, unsigned processors)
        : setUpSignal(setUp.get_future()), mayTime(timingAllowed.get_future().share()),
          thread([this, scale, processors] { Run(scale, processors); })
    {
    }

    // An exception on the processor's side still lets the thread end.
    ~GpuHalf()
    {
        if (thread.joinable())
        {
            timingAllowed.set_value();
            thread.join();
        }
    }

    GpuHalf(const GpuHalf&) = delete;
    GpuHalf& operator=(const GpuHalf&) = delete;

    // Waits until every device is set up (or the half gave up).
    void WaitForSetUp() { setUpSignal.wait(); }

    // Lets the devices be timed, waits for the figures and passes on what the thread threw.
    GpuListing Finish()
    {
        timingAllowed.set_value();
        thread.join();
        if (failure)
        {
            std::rethrow_exception(failure);
        }
        return std::move(listing);
    }

    std::string PhasesText() const { return phases.Text(); }

private:
    void Run(WorkloadScale scale, unsigned processors)
    {
        try
        {
            listing = MeasureVulkanDevices(Probes::VulkanLoader::PlatformFileName(), scale,
                                           processors, &phases,
                                           [this]
                                           {
                                               SignalSetUp();
                                               mayTime.wait();
                                           });
            phases.Lap("Vulkan end");
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        SignalSetUp();
    }

    // Only this half's thread calls it.
    void SignalSetUp()
    {
        if (!setUpSignalled)
        {
            setUpSignalled = true;
            setUp.set_value();
        }
    }

    std::promise<void> setUp;
    std::future<void> setUpSignal;
    bool setUpSignalled = false;
    std::promise<void> timingAllowed;
    std::shared_future<void> mayTime;
    PhaseClock phases;
    GpuListing listing;
    std::exception_ptr failure;
    std::thread thread; // last: it starts once the members it uses exist
};

} // namespace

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
    // All processors while the GPU half sets up: it takes its turns beside the threads.
    GpuHalf gpuHalf(scale, threads);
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
    figures.memoryBandwidth = MeasureMemoryBandwidth(scale);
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
                              gpuHalf.PhasesText().c_str());
    return figures;
}

} // namespace Perf

// The benchmark probe's own benchmark: 20 detections with the bundled plug-ins beside this
// program, each measuring afresh (HWPROBE_BENCH=rebench), in a hive of the build tree. Prints
// the time the benchmark took (median and slowest) and each figure's spread: the difference
// between its largest and smallest value over its median. Then the median and the slowest of each
// phase, from the line the benchmark writes to the detection's log.

#include "detection/IApplication.h"
#include "log/ILogOutput.h"
#include "platform/Environment.h"
#include "platform/ProgramPath.h"
#include "plugins/common/BenchSetting.h"
#include "plugins/common/ResultKeys.h"
#include "results/ResultDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

const int Runs = 20;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Keeps the phases of every line "The benchmark took 812.0 ms; its processor half took:
// processor 402.5 ms; memory 61.0 ms; its GPU half, beside it, took: Vulkan instance 70.1 ms;
// ..." of the log, in their first order.
class PhaseLog : public Log::ILogOutput
{
public:
    void Write(int, const char*, const time_t*, const char* text) override
    {
        const char* const lead = "The benchmark took ";
        std::string rest(text);
        if (rest.compare(0, std::strlen(lead), lead) != 0)
        {
            return;
        }
        if (!rest.empty() && rest.back() == '.')
        {
            rest.pop_back();
        }
        // "NAME 61.0 ms" separated by "; " (device names hold commas).
        for (size_t start = 0; start < rest.size();)
        {
            const size_t end = std::min(rest.find("; ", start), rest.size());
            std::string phase = rest.substr(start, end - start);
            start = end + 2;
            const size_t took = phase.find("took: ");
            phase = took == std::string::npos ? phase : phase.substr(took + 6);
            const size_t unit = phase.rfind(" ms");
            const size_t space = unit == std::string::npos ? unit : phase.rfind(' ', unit - 1);
            if (space == std::string::npos)
            {
                continue;
            }
            const std::string name = phase.compare(0, std::strlen(lead), lead) == 0
                                         ? std::string("the whole benchmark")
                                         : phase.substr(0, space);
            if (times.find(name) == times.end())
            {
                order.push_back(name);
            }
            times[name].push_back(std::atof(phase.c_str() + space + 1));
        }
    }

    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
};

} // namespace

int main()
{
    // A folder of its own, as the hive wants (it warns of one that others may read).
    const std::filesystem::path hives = platform::GetProgramDirectory() + "perf-bench-hives";
    std::filesystem::create_directories(hives);
    std::filesystem::permissions(hives, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    platform::WriteEnvironment("HWPROBE_REGISTRY", (hives / "registry.sqlite").string().c_str());
    platform::WriteEnvironment(BenchSetting::Variable, BenchSetting::Rebench);

    Detection::ResultDatabase results;
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    application->SetResultDatabase(&results);
    PhaseLog phases;
    application->AddLogOutput(&phases);
    application->LoadTestDLLs();
    std::map<std::string, std::vector<double>> figures;
    const char* const keys[] = {ResultKeys::PerfSeconds, ResultKeys::PerfCpuSingle,
                                ResultKeys::PerfCpuAll,  ResultKeys::PerfMemoryBandwidth,
                                "perf/gpu/0/compute",    "perf/gpu/0/bandwidth"};
    for (int run = 0; run < Runs; ++run)
    {
        application->Run();
        for (const char* key : keys)
        {
            if (results.GetCount("%s", key) > 0)
            {
                figures[key].push_back(std::atof(results.GetString("%s", 0, key).c_str()));
            }
        }
    }
    application->RemoveLogOutput(&phases);
    ReleaseApplication(&application);
    if (figures[ResultKeys::PerfSeconds].size() != Runs)
    {
        std::fprintf(stderr, "perf_bench: perf.tst did not run beside %s; build the target perf.\n",
                     platform::GetProgramPath().c_str());
        return 1;
    }
    const std::vector<double>& seconds = figures[ResultKeys::PerfSeconds];
    std::printf("benchmark time over %d runs: median %.0f ms, slowest %.0f ms\n", Runs,
                Median(seconds) * 1000, *std::max_element(seconds.begin(), seconds.end()) * 1000);
    for (const char* key : keys)
    {
        const std::vector<double>& values = figures[key];
        if (values.empty() || std::string(key) == ResultKeys::PerfSeconds)
        {
            continue;
        }
        const auto range = std::minmax_element(values.begin(), values.end());
        std::printf("%-22s median %10.4g  spread %5.1f%%\n", key, Median(values),
                    (*range.second - *range.first) / Median(values) * 100);
    }
    std::printf("phases over the runs:                         median    slowest\n");
    for (const std::string& name : phases.order)
    {
        const std::vector<double>& times = phases.times[name];
        std::printf("  %-40s %8.1f ms %8.1f ms\n", name.c_str(), Median(times),
                    *std::max_element(times.begin(), times.end()));
    }
    return 0;
}

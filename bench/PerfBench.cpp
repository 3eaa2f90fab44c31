// The benchmark probe's own benchmark: 20 detections with the bundled plug-ins beside this
// program, each measuring afresh (HWPROBE_BENCH=rebench), in a hive of the build tree. Prints
// the time the benchmark took (median and slowest) and each figure's spread: the difference
// between its largest and smallest value over its median.

#include "detection/IApplication.h"
#include "platform/Environment.h"
#include "platform/ProgramPath.h"
#include "plugins/common/BenchSetting.h"
#include "plugins/common/ResultKeys.h"
#include "results/ResultDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

} // namespace

int main()
{
    const std::string hive = platform::GetProgramDirectory() + "perf-bench-registry.sqlite";
    platform::WriteEnvironment("HWPROBE_REGISTRY", hive.c_str());
    platform::WriteEnvironment(BenchSetting::Variable, BenchSetting::Rebench);

    Detection::ResultDatabase results;
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    application->SetResultDatabase(&results);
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
    return 0;
}

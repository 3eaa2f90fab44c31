/*
 * Decides whether a detection gets stored benchmark figures, fresh ones or none, and writes them
 * to the results. The mode comes from an environment variable; the fingerprint of the machine's
 * facts is the key to the cache. A cache hit ends the run early, while a miss or a forced
 * measurement goes through measuring, matching devices to adapters and storing. Both ways end in
 * the same writer, so the keys differ only in their values, the cached flag and which optional
 * adapter keys are present.
 */
#include "plugins/perf/PerfProbe.h"

#include "common/src/base/FormatString.h"
#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "platform/Environment.h"
#include "plugins/common/BenchSetting.h"
#include "plugins/common/ResultKeys.h"
#include "plugins/perf/GpuAdapterMatch.h"
#include "results/IResultDatabase.h"

#include <cmath>
#include <utility>

namespace Perf
{

namespace
{

const char* const Category = "Perf";

void WriteFigures(Detection::IResultDatabase* results, const PerfFigures& figures, bool cached)
{
    results->AddString(ResultKeys::PerfCpuSingle, PerfProbe::FigureText(figures.cpuSingle).c_str());
    results->AddString(ResultKeys::PerfCpuAll, PerfProbe::FigureText(figures.cpuAll).c_str());
    results->AddString(ResultKeys::PerfMemoryBandwidth,
                       PerfProbe::FigureText(figures.memoryBandwidth).c_str());
    results->AddULong(ResultKeys::PerfNumGpus, static_cast<uint32_t>(figures.gpus.size()));
    for (size_t i = 0; i < figures.gpus.size(); ++i)
    {
        const int index = static_cast<int>(i);
        results->AddString(ResultKeys::PerfGpuName, figures.gpus[i].name.c_str(), index);
        results->AddString(ResultKeys::PerfGpuCompute,
                           PerfProbe::FigureText(figures.gpus[i].compute).c_str(), index);
        results->AddString(ResultKeys::PerfGpuBandwidth,
                           PerfProbe::FigureText(figures.gpus[i].bandwidth).c_str(), index);
        // The key is left out when no adapter matched, since 0 would name the first adapter.
        if (figures.gpus[i].adapter)
        {
            results->AddULong(ResultKeys::PerfGpuAdapter, *figures.gpus[i].adapter, index);
        }
    }
    results->AddString(ResultKeys::PerfSeconds, PerfProbe::FigureText(figures.seconds).c_str());
    results->AddULong(ResultKeys::PerfCached, cached ? 1 : 0);
}

} // namespace

PerfProbe::PerfProbe(BenchmarkCache cache, Measure measure, WorkloadScale scale)
    : cache(std::move(cache)), measure(std::move(measure)), scale(scale)
{
}

// The system and display probes must have filled `results` before this runs, because both the
// fingerprint and the measurement are based on their values.
void PerfProbe::Run(Detection::IResultDatabase* results, BenchMode mode) const
{
    if (mode == BenchMode::Off)
    {
        Detection::TestLog::Write(Log::LevelInfo, Category,
                                  "The benchmark is switched off (%s=%s); the perf/ keys are "
                                  "left out.",
                                  BenchSetting::Variable, BenchSetting::Off);
        return;
    }
    const MachineFacts facts = MachineFacts::FromResults(*results);
    const std::string fingerprint = facts.Fingerprint(scale);
    // Rebench skips only the reading: its figures still replace the cached ones below, so a later
    // Cached run can use them.
    if (mode == BenchMode::Cached)
    {
        std::string problem;
        if (const std::optional<PerfFigures> cached = cache.Read(fingerprint, &problem))
        {
            WriteFigures(results, *cached, true);
            return;
        }
        // Read can come back without figures and without a problem; that miss is not logged and
        // simply leads to a measurement.
        if (!problem.empty())
        {
            Detection::TestLog::Write(Log::LevelWarning, Category, "%s", problem.c_str());
        }
    }
    PerfFigures figures = measure(facts, scale);
    // Matching comes before the cache is written, so the stored figures already carry their
    // adapter and a cache hit needs no matching.
    GpuAdapterMatch::Assign(*results, figures.gpus);
    // A failed write costs only the next run its shortcut; the figures just measured are still
    // reported.
    if (!cache.Write(fingerprint, figures))
    {
        Detection::TestLog::Write(Log::LevelWarning, Category,
                                  "The benchmark cache %s cannot be written; the next detection "
                                  "runs the benchmark again.",
                                  cache.Name().c_str());
    }
    WriteFigures(results, figures, false);
}

// `problem` is written only for an unknown value and is otherwise left as it was, so the caller
// passes in an empty string to tell the cases apart.
BenchMode PerfProbe::ModeFromEnvironment(std::string* problem)
{
    const std::string value = platform::ReadEnvironment(BenchSetting::Variable);
    if (value == BenchSetting::Rebench)
    {
        return BenchMode::Rebench;
    }
    if (value == BenchSetting::Off)
    {
        return BenchMode::Off;
    }
    if (!value.empty())
    {
        *problem = vek::FormatString("%s is '%s', which is neither '%s' nor '%s'; the cached "
                                     "figures are used as when it is unset.",
                                     BenchSetting::Variable, value.c_str(), BenchSetting::Rebench,
                                     BenchSetting::Off)
                       .c_str();
    }
    return BenchMode::Cached;
}

std::string PerfProbe::FigureText(double value)
{
    int decimals = 3;
    if (value > 0 && std::isfinite(value))
    {
        // The power of ten of the leading digit sets the decimals: 45.67 has power 1 and gets 2,
        // 0.1234 has power -1 and gets 4. Zero, negative and non-finite values have no usable
        // logarithm here and keep 3, so 0 becomes "0.000".
        decimals = 3 - static_cast<int>(std::floor(std::log10(value)));
    }
    // From 10000 up the count turns negative: 12345 gives -1, which becomes 0 and prints all its
    // whole digits. printf would take a negative precision as if none were given and print six
    // decimals.
    decimals = decimals < 0 ? 0 : decimals;
    return vek::FormatString("%.*f", decimals, value).c_str();
}

} // namespace Perf

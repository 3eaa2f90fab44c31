#include "plugins/perf/MemoryBenchmark.h"

#include "plugins/perf/Median.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace Perf
{

double MeasureMemoryBandwidth(uint64_t lastLevelCache, WorkloadScale scale)
{
    const bool full = scale == WorkloadScale::Full;
    const uint64_t wanted = lastLevelCache + lastLevelCache / 2;
    const size_t size =
        full ? static_cast<size_t>(std::clamp<uint64_t>(wanted, 16u << 20, 256u << 20)) : 64u << 10;
    const int repetitions = full ? 5 : 1;
    // The source is written before timing (untouched pages would all read one page of zeros),
    // the target by the warm-up copy, so page faults are not timed.
    const std::unique_ptr<char[]> source(new char[size]);
    const std::unique_ptr<char[]> target(new char[size]);
    std::memset(source.get(), 1, size);
    std::vector<double> rates;
    for (int i = 0; i <= repetitions; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(target.get(), source.get(), size);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A byte that changes each time, so no copy can be skipped.
        source[i % size] = static_cast<char>(i);
        if (i > 0 || !full)
        {
            rates.push_back(2.0 * size / seconds / 1e9);
        }
    }
    return Median(rates);
}

} // namespace Perf

/*
 * Sorts its own by-value copy, leaving the caller's order alone, and reads the middle.
 */
#include "plugins/perf/Median.h"

#include <algorithm>

namespace Perf
{

double Median(std::vector<double> samples)
{
    // With no samples, `middle - 1` below would wrap.
    if (samples.empty())
    {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

} // namespace Perf

#include "plugins/perf/GpuTiming.h"

#include <algorithm>
#include <cmath>

namespace Perf
{

namespace
{

// Far more than any device runs in a dispatch of milliseconds; keeps the count in its type when a
// dispatch was timed at next to nothing.
const double MaxIterations = 1u << 24;

} // namespace

ComputeShape ResizedCompute(ComputeShape shape, double seconds, double targetSeconds,
                            uint32_t maxGroups)
{
    const double work = double(shape.groups) * shape.iterations * targetSeconds / seconds;
    const double groups =
        std::clamp(std::floor(work / shape.iterations), 1.0, double(std::max(1u, maxGroups)));
    const double iterations = std::clamp(std::ceil(work / groups), 1.0, MaxIterations);
    return {static_cast<uint32_t>(groups), static_cast<uint32_t>(iterations)};
}

uint64_t TimestampTicks(uint64_t start, uint64_t end, uint32_t validBits)
{
    const uint64_t mask = validBits >= 64 ? ~uint64_t(0) : (uint64_t(1) << validBits) - 1;
    return (end - start) & mask;
}

} // namespace Perf

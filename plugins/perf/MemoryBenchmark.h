#pragma once

#include "plugins/perf/WorkloadScale.h"

#include <cstdint>

namespace Perf
{

// A streaming copy between two buffers, each one and a half times the last-level cache
// (`lastLevelCache` bytes; at least 16 MiB, since a virtual machine may hide its shared cache,
// and at most 256 MiB), so neither fits in it. GB/s of
// bytes read plus bytes written (10^9 bytes), the median of the repetitions after one warm-up
// copy.
double MeasureMemoryBandwidth(uint64_t lastLevelCache, WorkloadScale scale);

} // namespace Perf

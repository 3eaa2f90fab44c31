#pragma once

#include "plugins/perf/WorkloadScale.h"

#include <functional>

namespace Perf
{

// A streaming copy back and forth between two 16 MiB buffers, with stores that bypass the caches:
// each copy reads what the one before wrote, so it reads from memory however large the caches
// are, or whether a virtual machine shows them. GB/s of bytes read plus bytes written (10^9
// bytes), the best of fifteen copies after one warm-up copy: what runs beside a copy (other
// programs, other machines on the same host) only ever slows it. The buffers are first written
// (their page faults), then `beforeTiming` runs, which may wait for other work to end, and only
// then are the copies timed.
double MeasureMemoryBandwidth(WorkloadScale scale, const std::function<void()>& beforeTiming);

} // namespace Perf

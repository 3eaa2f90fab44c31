#pragma once

namespace Perf
{

// How much work the benchmark does. Under a sanitizer or valgrind every instruction costs
// tens of times its native price and the figures mean nothing, so the workload runs once at
// its smallest size there and the suites stay fast.
enum class WorkloadScale
{
    Full,
    Minimal
};

// Minimal in a sanitizer build or under valgrind, else Full.
WorkloadScale BuildWorkloadScale();

// "full" or "minimal": part of the cache's fingerprint, so the figures of one never stand in
// for the other.
const char* WorkloadScaleName(WorkloadScale scale);

} // namespace Perf

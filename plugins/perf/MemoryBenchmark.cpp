#include "plugins/perf/MemoryBenchmark.h"

#include "platform/VirtualMemory.h"
#include "plugins/perf/StreamingCopy.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace Perf
{

namespace
{

using Region = std::unique_ptr<char, std::function<void(char*)>>;

// A committed region of `size` bytes, in the system's small pages. Large pages fault in faster
// (2 ms for both buffers here), but on a virtual machine their first use now and then took 60 to
// 110 ms, the host backing memory the machine had not used before; small pages took 15 to 18 ms
// every time, and the copy's rate was the same. The buffers are written beside the processor's
// workload, which hides those milliseconds.
Region CommittedRegion(size_t size)
{
    char* base = static_cast<char*>(platform::CommitRegion(size));
    if (base == nullptr)
    {
        throw std::bad_alloc();
    }
    return Region(base, [size](char* region) { platform::ReleaseRegion(region, size); });
}

} // namespace

double MeasureMemoryBandwidth(WorkloadScale scale, const std::function<void()>& beforeTiming)
{
    const bool full = scale == WorkloadScale::Full;
    const size_t size = full ? 16u << 20 : 64u << 10;
    const int repetitions = full ? 15 : 1;
    const Region firstRegion = CommittedRegion(size);
    const Region secondRegion = CommittedRegion(size);
    char* source = firstRegion.get();
    char* target = secondRegion.get();
    // Both buffers are written before timing, so page faults are not timed (an untouched page
    // would also be read as the one page of zeros).
    StreamingFill(source, size);
    StreamingCopy(target, source, size);
    beforeTiming();
    double best = 0;
    for (int i = 0; i < repetitions; ++i)
    {
        std::swap(source, target);
        const auto start = std::chrono::steady_clock::now();
        StreamingCopy(target, source, size);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::max(best, 2.0 * size / seconds / 1e9);
    }
    return best;
}

} // namespace Perf

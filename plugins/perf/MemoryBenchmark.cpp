#include "plugins/perf/MemoryBenchmark.h"

#include "platform/VirtualMemory.h"
#include "plugins/perf/StreamingCopy.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace Perf
{

namespace
{

// The large page of x86-64 and of most arm64 kernels.
const size_t LargePage = 2u << 20;

using Region = std::unique_ptr<void, std::function<void(void*)>>;

// A committed region of `size` bytes plus a large page, so that a large-page-aligned buffer of
// `size` bytes fits inside, backed by large pages where the system allows: first use then
// faults a few large pages instead of thousands of small ones, which on a virtual machine took
// most of the benchmark's time.
Region LargeRegion(size_t size)
{
    const size_t committed = size + LargePage;
    void* base = platform::CommitRegion(committed);
    if (base == nullptr)
    {
        throw std::bad_alloc();
    }
    return Region(base, [committed](void* region) { platform::ReleaseRegion(region, committed); });
}

char* AlignedBuffer(const Region& region, size_t size)
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(region.get());
    char* buffer = reinterpret_cast<char*>((base + LargePage - 1) & ~uintptr_t(LargePage - 1));
    platform::PreferLargePages(buffer, size);
    return buffer;
}

} // namespace

double MeasureMemoryBandwidth(WorkloadScale scale)
{
    const bool full = scale == WorkloadScale::Full;
    const size_t size = full ? 16u << 20 : 64u << 10;
    const int repetitions = full ? 15 : 1;
    const Region firstRegion = LargeRegion(size);
    const Region secondRegion = LargeRegion(size);
    char* source = AlignedBuffer(firstRegion, size);
    char* target = AlignedBuffer(secondRegion, size);
    // Both buffers are written before timing, so page faults are not timed (an untouched page
    // would also be read as the one page of zeros).
    StreamingFill(source, size);
    StreamingCopy(target, source, size);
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

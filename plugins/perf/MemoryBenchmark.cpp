#include "plugins/perf/MemoryBenchmark.h"

#include "platform/VirtualMemory.h"
#include "plugins/perf/Median.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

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

double MeasureMemoryBandwidth(uint64_t lastLevelCache, WorkloadScale scale)
{
    const bool full = scale == WorkloadScale::Full;
    const uint64_t wanted = lastLevelCache + lastLevelCache / 2;
    const size_t size =
        full ? static_cast<size_t>(std::clamp<uint64_t>(wanted, 16u << 20, 256u << 20)) : 64u << 10;
    const int repetitions = full ? 5 : 1;
    // The source is written before timing (untouched pages would all read one page of zeros),
    // the target by the warm-up copy, so page faults are not timed.
    const Region sourceRegion = LargeRegion(size);
    const Region targetRegion = LargeRegion(size);
    char* const source = AlignedBuffer(sourceRegion, size);
    char* const target = AlignedBuffer(targetRegion, size);
    std::memset(source, 1, size);
    std::vector<double> rates;
    for (int i = 0; i <= repetitions; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(target, source, size);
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

#include "plugins/perf/CpuBenchmark.h"

#include "platform/ThreadTime.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace Perf
{

namespace
{

const unsigned StepsPerKind = 1024;
const unsigned TableWords = 4096;      // 16 KiB
const unsigned UnitsPerClockRead = 32; // about 0.3 ms here; a box holds hundreds of units

// A sink the compiler cannot see through, so the work is not optimised away.
std::atomic<uint64_t> sink{0};

// Four milliseconds of processor time, or four ticks of a coarser thread clock.
double BoxSeconds()
{
    const double start = platform::ThreadProcessorSeconds();
    double now = start;
    while (now == start)
    {
        now = platform::ThreadProcessorSeconds();
    }
    const double tick = now - start;
    return tick * 4 > 0.004 ? tick * 4 : 0.004;
}

// One thread's state of the workload: the hash, the chains and its own table. Aligned to a page
// and never on a stack, so every thread's table lies the same way against the cache: on the main
// thread's stack, whose place moves from run to run, one process in three ran a quarter slower
// (under an emulator; less so natively).
class alignas(4096) Workload
{
public:
    explicit Workload(uint64_t seed) : hash(seed | 1)
    {
        for (unsigned i = 0; i < TableWords; ++i)
        {
            table[i] = static_cast<uint32_t>(i * 2654435761u);
        }
    }

    void RunUnit()
    {
        for (unsigned i = 0; i < StepsPerKind; ++i)
        {
            hash ^= hash >> 29;
            hash *= 0xbf58476d1ce4e5b9ull;
            hash ^= hash >> 32;
        }
        // Multiply-adds that converge, so no value grows, vanishes or turns denormal.
        for (unsigned i = 0; i < StepsPerKind / 4; ++i)
        {
            a = a * 0.999 + 0.001;
            b = b * 0.998 + 0.002;
            c = c * 0.997 + 0.003;
            d = d * 0.996 + 0.004;
        }
        uint64_t bits = hash;
        for (unsigned i = 0; i < StepsPerKind; ++i)
        {
            switch (bits & 3)
            {
            case 0:
                branchy += i;
                break;
            case 1:
                branchy ^= i * 3;
                break;
            case 2:
                branchy = (branchy << 1) | (branchy >> 63);
                break;
            default:
                branchy -= bits;
                break;
            }
            bits = (bits >> 2) | (bits << 62);
            bits += branchy & 1;
        }
        for (unsigned i = 0; i < StepsPerKind; ++i)
        {
            place = (place * 1103515245u + table[place] + 12345u) % TableWords;
            table[place] += static_cast<uint32_t>(hash) + i;
        }
    }

    uint64_t Result() const
    {
        return hash + branchy + place + static_cast<uint64_t>((a + b + c + d) * 1e6);
    }

private:
    uint64_t hash;
    uint64_t branchy = 0;
    uint32_t place = 0;
    double a = 0.5, b = 0.25, c = 0.125, d = 0.0625;
    uint32_t table[TableWords];
};

// Work units per second of processor time of the calling thread, working for `box` seconds
// of its own processor time (at least one batch of units). Processor time rather than wall time, so
// the figures are the machine's and not what other programs left of it: a thread the system holds
// back neither lowers its own rate nor makes the others wait.
double Rate(double box, uint64_t seed)
{
    const auto workload = std::make_unique<Workload>(seed);
    uint64_t units = 0;
    // Starts on a tick of the thread clock, so that a coarse clock (Wine's counts in
    // hundredths of a second) times the box from its real start, not from the last tick.
    const double previous = platform::ThreadProcessorSeconds();
    double start = previous;
    while (start == previous)
    {
        start = platform::ThreadProcessorSeconds();
    }
    // The clock is read after every few units: a read costs a system call, and under Wine a
    // request to its server, which read after every unit had taken two thirds of the box there.
    double used = 0;
    do
    {
        for (unsigned i = 0; i < UnitsPerClockRead; ++i)
        {
            workload->RunUnit();
        }
        units += UnitsPerClockRead;
        used = platform::ThreadProcessorSeconds() - start;
    } while (used < box);
    sink += workload->Result();
    // A clock coarser than one unit may not have moved at all.
    return used > 0 ? units / used : 0;
}

// The rates of `threads` threads working side by side. The helpers wait for one signal, so they
// start together; this thread works as one of them.
AllProcessorRates AllRate(unsigned threads, double box)
{
    std::atomic<bool> go{false};
    std::vector<double> rates(threads);
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i)
    {
        helpers.emplace_back(
            [&go, &rates, box, i]
            {
                while (!go.load())
                {
                    std::this_thread::yield();
                }
                rates[i] = Rate(box, i + 1);
            });
    }
    go = true;
    rates[0] = Rate(box, 1);
    for (std::thread& helper : helpers)
    {
        helper.join();
    }
    AllProcessorRates all;
    for (double rate : rates)
    {
        all.total += rate;
        all.fastestThread = std::max(all.fastestThread, rate);
    }
    return all;
}

const int Repetitions = 5;

// Seconds of processor time per box. Minimal: 1 ms. One unit per thread was too few to compare
// the figures: the first unit of a program pays for its cold caches.
double BoxAt(WorkloadScale scale)
{
    return scale == WorkloadScale::Full ? BoxSeconds() : 0.001;
}

double Best(double first, double second)
{
    return std::max(first, second);
}

AllProcessorRates Best(const AllProcessorRates& first, const AllProcessorRates& second)
{
    return {std::max(first.total, second.total),
            std::max(first.fastestThread, second.fastestThread)};
}

// The best rates of the repetitions of `measure`.
template <typename Measure> auto BestOf(const Measure& measure)
{
    auto best = measure();
    for (int i = 1; i < Repetitions; ++i)
    {
        best = Best(best, measure());
    }
    return best;
}

} // namespace

double MeasureCpuSingle(WorkloadScale scale)
{
    const double box = BoxAt(scale);
    return BestOf([box] { return Rate(box, 1); });
}

AllProcessorRates MeasureCpuAll(unsigned threads, WorkloadScale scale)
{
    const double box = BoxAt(scale);
    threads = threads == 0 ? 1 : threads;
    return BestOf([box, threads] { return AllRate(threads, box); });
}

} // namespace Perf

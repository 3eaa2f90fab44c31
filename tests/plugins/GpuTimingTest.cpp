#include "plugins/perf/GpuTiming.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using Perf::ComputeShape;

const double Target = 0.002;
const uint32_t MaxGroups = 16384; // a 16 MiB target of vec4s, 64 invocations a group

struct Resize
{
    const char* device;
    ComputeShape shape;
    double seconds;
};

// The dispatch's work follows the time it took, and never has more groups than the target
// buffer has results for: a GPU of a few TFLOPS asked for 65535 groups, four times what the
// buffer holds, and wrote past its end.
TEST(GpuTiming, ResizedComputeScalesTheWorkWithinTheBuffer)
{
    const Resize cases[] = {
        {"fast GPU, first round", {64, 64}, 1e-5},
        {"fast GPU, second round", {12800, 64}, 1.7e-4},
        {"renderer on the processor", {64, 64}, 2.4e-4},
        {"slow device", {64, 64}, 0.02},
    };
    for (const Resize& resize : cases)
    {
        SCOPED_TRACE(resize.device);
        const ComputeShape next =
            Perf::ResizedCompute(resize.shape, resize.seconds, Target, MaxGroups);
        const double work =
            double(resize.shape.groups) * resize.shape.iterations * Target / resize.seconds;
        EXPECT_GE(next.groups, 1u);
        EXPECT_LE(next.groups, MaxGroups);
        EXPECT_GE(next.iterations, 1u);
        const double resized = double(next.groups) * next.iterations;
        EXPECT_GE(resized, work * 0.99);
        EXPECT_LE(resized, work + next.groups);
    }
}

TEST(GpuTiming, ResizedComputeFillsGroupsBeforeIterations)
{
    const ComputeShape wider = Perf::ResizedCompute({64, 64}, 2.4e-4, Target, MaxGroups);
    EXPECT_EQ(533u, wider.groups);
    EXPECT_EQ(65u, wider.iterations); // 34,133 group-iterations over 533 groups
    const ComputeShape longer = Perf::ResizedCompute({12800, 64}, 1.7e-4, Target, MaxGroups);
    EXPECT_EQ(MaxGroups, longer.groups);
    EXPECT_EQ(589u, longer.iterations);
}

TEST(GpuTiming, ResizedComputeStaysInRangeAtTheExtremes)
{
    const ComputeShape tiny = Perf::ResizedCompute({64, 64}, 10.0, Target, MaxGroups);
    EXPECT_EQ(1u, tiny.groups);
    EXPECT_EQ(1u, tiny.iterations);
    // A dispatch timed at one tick of a nanosecond clock.
    const ComputeShape huge = Perf::ResizedCompute({16384, 1u << 20}, 1e-9, Target, MaxGroups);
    EXPECT_EQ(MaxGroups, huge.groups);
    EXPECT_EQ(1u << 24, huge.iterations);
}

TEST(GpuTiming, TimestampTicksCountAcrossTheCountersWrap)
{
    struct Stamps
    {
        uint64_t start;
        uint64_t end;
        uint32_t bits;
        uint64_t ticks;
    };
    const Stamps cases[] = {
        {1000, 1500, 64, 500},
        {~uint64_t(0) - 9, 5, 64, 15},
        {(uint64_t(1) << 36) - 10, 5, 36, 15},
        {100, 250, 36, 150},
        // A counter of 32 bits whose driver fills the upper half of the 64-bit result.
        {0xFFFFFFFF00000010ull, 0x0000000000000020ull, 32, 0x10},
    };
    for (const Stamps& stamps : cases)
    {
        EXPECT_EQ(stamps.ticks, Perf::TimestampTicks(stamps.start, stamps.end, stamps.bits))
            << stamps.start << " to " << stamps.end << " in " << stamps.bits << " bits";
    }
}

} // namespace

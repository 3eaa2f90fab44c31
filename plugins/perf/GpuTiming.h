#pragma once

#include <cstdint>

namespace Perf
{

// The compute shader's dispatch: its work groups, and the iterations of its loop.
struct ComputeShape
{
    uint32_t groups;
    uint32_t iterations;
};

// The shape of a dispatch that lasts about `targetSeconds`, from `shape`, which lasted `seconds`
// (more than 0): as many groups as that work fills, up to `maxGroups`, then more iterations.
// Each invocation writes one result, so `maxGroups` is what the target buffer holds: past it, a
// GPU writes outside the buffer.
ComputeShape ResizedCompute(ComputeShape shape, double seconds, double targetSeconds,
                            uint32_t maxGroups);

// Ticks from `start` to `end`, two timestamps of a device whose counter has `validBits` bits
// (1 to 64) and may have wrapped between them.
uint64_t TimestampTicks(uint64_t start, uint64_t end, uint32_t validBits);

} // namespace Perf

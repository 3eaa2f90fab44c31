#pragma once

#include "plugins/perf/WorkloadScale.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Detection
{
class IResultDatabase;
}

namespace Perf
{

// What the system and display probes found that the benchmark's figures depend on.
struct MachineFacts
{
    std::string cpuBrand;
    uint32_t logicalCores = 0;
    uint32_t usableCores = 0;
    uint64_t memoryTotal = 0;
    // Each display adapter: vendor and device ids, driver, Vulkan driver version.
    std::vector<std::string> adapters;

    // Read from the results; what a probe left out stays empty or 0.
    static MachineFacts FromResults(const Detection::IResultDatabase& results);

    // The hardware fingerprint the cached figures are kept with: processor brand and count,
    // memory size, each adapter, and the workload's version and scale.
    std::string Fingerprint(WorkloadScale scale) const;
};

} // namespace Perf

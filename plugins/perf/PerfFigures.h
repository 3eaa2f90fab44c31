#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Perf
{

// What one Vulkan device measured: floating-point throughput in GFLOPS and copy bandwidth in
// GB/s (bytes read plus bytes written, 10^9 bytes), both from the device's own timestamps.
struct GpuFigures
{
    std::string name;
    double compute = 0;
    double bandwidth = 0;
    // Who the device is: its PCI ids, and its PCI address where the driver tells it.
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    std::optional<std::string> pciSlot;
    // The display adapter it is (the index of display/adapter/%d); none when no adapter is.
    std::optional<uint32_t> adapter;
};

// The benchmark's figures in plain units, so that they compare across machines.
struct PerfFigures
{
    double cpuSingle = 0;       // work units per second on one thread
    double cpuAll = 0;          // work units per second on every usable processor together
    double memoryBandwidth = 0; // GB/s of a streaming copy, bytes read plus bytes written
    std::vector<GpuFigures> gpus;
    double seconds = 0; // wall time of the whole benchmark
};

} // namespace Perf

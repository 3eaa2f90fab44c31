#pragma once

#include "plugins/perf/PerfFigures.h"
#include "plugins/perf/PhaseClock.h"
#include "plugins/perf/WorkloadScale.h"

#include <functional>
#include <string>
#include <vector>

namespace Perf
{

// The figures of every Vulkan device the loader lists, in its order, and for each device or
// the loader that could not be measured, a sentence saying why.
struct GpuListing
{
    std::vector<GpuFigures> gpus;
    std::vector<std::string> problems;
};

// Runs two compute shaders (SPIR-V compiled at build time) on every device and times them
// with the device's timestamp queries: eight chains of vec4 multiply-adds for GFLOPS, and a
// copy between two 16 MiB buffers for GB/s (bytes read plus bytes written; a renderer on the
// processor has buffers of 1 MiB per one of the `processors` usable processors). Each figure is the
// fastest of seven dispatches after warm-up ones, each dispatch submitted on its own from the
// next processor in turn; the compute dispatch is sized to take about two milliseconds, so fast
// devices are timed as well as slow ones. `loaderFile`: the Vulkan loader, opened for the length
// of the call. Every device is set up (instance, pipelines, buffers written once) first; then
// `beforeTiming` runs, which may wait for other work to end, and only then are the devices
// timed. Each step is a lap of `phases`.
GpuListing MeasureVulkanDevices(const char* loaderFile, WorkloadScale scale, unsigned processors,
                                PhaseClock* phases, const std::function<void()>& beforeTiming);

} // namespace Perf

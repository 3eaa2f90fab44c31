#pragma once

#include "plugins/perf/PerfFigures.h"

#include <vector>

namespace Detection
{
class IResultDatabase;
}

namespace Perf
{

// Credits each measured device to the display adapter it is, so the figures follow the display
// probe's numbering rather than the Vulkan loader's.
class GpuAdapterMatch
{
public:
    // Sets each GPU's `adapter` from the display probe's vendor and device ids in `results`, by
    // the display probe's own rule. Devices of one model are matched in PCI address order when
    // every device tells its address (the order the display probe lists adapters in), else in
    // the loader's order; a second device at an address already matched is the same GPU
    // through another driver and gets the same adapter.
    static void Assign(const Detection::IResultDatabase& results, std::vector<GpuFigures>& gpus);
};

} // namespace Perf

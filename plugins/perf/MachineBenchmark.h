#pragma once

#include "plugins/perf/MachineFacts.h"
#include "plugins/perf/PerfFigures.h"
#include "plugins/perf/WorkloadScale.h"

namespace Perf
{

// Measures this machine: the processor on one thread and on every usable processor, the
// memory, then each Vulkan device; writes to the detection's log why a GPU figure is missing.
PerfFigures MeasureMachine(const MachineFacts& facts, WorkloadScale scale);

} // namespace Perf

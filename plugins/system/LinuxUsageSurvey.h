#pragma once

#include "plugins/common/SourceTree.h"
#include "plugins/system/HostFacts.h"
#include "results/IResultDatabase.h"

#include <cstdint>
#include <optional>

namespace SystemProbe
{

// Writes what this process may use: the logical processors of its affinity, lowered by its
// control group's CPU quota (rounded up), and the physical memory, lowered by its control
// group's memory limit. Control groups v2 and v1, found through /proc/self/cgroup and
// /proc/self/mountinfo; a limit set on an ancestor group counts too.
void SurveyLinuxUsage(const Probes::SourceTree& tree, const HostFacts& facts, uint32_t logicalCores,
                      std::optional<uint64_t> memoryTotal, Detection::IResultDatabase* db);

} // namespace SystemProbe

#pragma once

#include "plugins/common/SourceTree.h"
#include "results/IResultDatabase.h"

#include <vector>

namespace SystemProbe
{

// Writes the NUMA nodes (sys/devices/system/node) and, on a processor with more than one kind
// of core, the kinds: Intel's hybrid processors from the cpu_core and cpu_atom devices, others
// (ARM) from each online processor's capacity and MIDR part number.
void SurveyLinuxTopology(const Probes::SourceTree& tree, const std::vector<unsigned int>& online,
                         Detection::IResultDatabase* db);

} // namespace SystemProbe

#pragma once

#include "plugins/common/SourceTree.h"
#include "results/IResultDatabase.h"

namespace SystemProbe
{

// Writes the processor keys from /proc/cpuinfo and /sys/devices/system/cpu below the tree.
void SurveyLinuxCpu(const Probes::SourceTree& tree, Detection::IResultDatabase* db);

} // namespace SystemProbe

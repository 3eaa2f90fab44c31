#pragma once

#include "plugins/common/SourceTree.h"
#include "results/IResultDatabase.h"

namespace SystemProbe
{

// Writes the operating system, processor and memory keys from Linux's files below the tree:
// /etc/os-release, /proc and /sys.
void SurveyLinuxSystem(const Probes::SourceTree& tree, Detection::IResultDatabase* db);

} // namespace SystemProbe

#pragma once

#include "plugins/common/SourceTree.h"
#include "plugins/system/CpuidSource.h"
#include "plugins/system/HostFacts.h"
#include "results/IResultDatabase.h"

#include <string>
#include <vector>

namespace SystemProbe
{

// Writes the operating system, processor, memory, platform and storage keys from Linux's files
// below the tree (/etc/os-release, /proc, /sys), CPUID and the facts system calls told.
// Returns sentences for the detection log: which source told what.
std::vector<std::string> SurveyLinuxSystem(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                                           const HostFacts& facts, Detection::IResultDatabase* db);

} // namespace SystemProbe

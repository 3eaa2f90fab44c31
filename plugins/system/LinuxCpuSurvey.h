#pragma once

#include "plugins/common/SourceTree.h"
#include "plugins/system/CpuidSource.h"
#include "results/IResultDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SystemProbe
{

// What the other surveys and the log need of the processor survey.
struct LinuxCpuSummary
{
    uint32_t logicalCores = 0;        // online logical processors; 0 when unknown
    std::vector<unsigned int> online; // their numbers; empty without the kernel's list
    std::string cacheSource;          // which source told the caches; empty when none did
};

// Writes the processor keys from /proc/cpuinfo and /sys/devices/system/cpu below the tree, and
// from CPUID where those lack caches or frequencies.
LinuxCpuSummary SurveyLinuxCpu(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                               Detection::IResultDatabase* db);

} // namespace SystemProbe

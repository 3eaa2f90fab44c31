#pragma once

#include "plugins/common/SourceTree.h"
#include "plugins/system/CpuidSource.h"
#include "plugins/system/HostFacts.h"
#include "results/IResultDatabase.h"

namespace SystemProbe
{

// Writes the platform keys: the architecture (uname's machine), the hypervisor (CPUID's
// signature, /sys/hypervisor/type, the DMI vendor and product), the container (PID 1's
// "container" variable, /run/.containerenv, /.dockerenv, PID 1's control group) and the
// Windows Subsystem for Linux (the kernel release, its interop handler).
void SurveyLinuxPlatform(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                         const HostFacts& facts, Detection::IResultDatabase* db);

} // namespace SystemProbe

#pragma once

#include "plugins/common/SourceTree.h"
#include "plugins/system/CpuCaches.h"
#include "plugins/system/CpuidSource.h"

#include <string>

namespace SystemProbe
{

// The first processor's caches from the first source that has them: sysfs
// (cpu0/cache/index*), CPUID, then /proc/cpuinfo's "cache size".
CacheReport ReadLinuxCaches(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                            const std::string& cpuinfo);

} // namespace SystemProbe

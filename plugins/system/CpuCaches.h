#pragma once

#include "plugins/system/CpuidSource.h"
#include "results/IResultDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SystemProbe
{

enum class CacheKind
{
    Data,
    Instruction,
    Unified
};

// One cache as the first logical processor sees it.
struct CpuCache
{
    uint32_t level = 0;
    CacheKind kind = CacheKind::Unified;
    uint64_t size = 0;     // bytes
    uint32_t lineSize = 0; // bytes; 0 when the source does not tell
    uint32_t sharedBy = 0; // logical processors that share it; 0 when the source does not tell
};

// The caches and the source that told them, named for the log ("sysfs", "CPUID leaf 4"...);
// no caches and an empty source when nothing answered.
struct CacheReport
{
    std::vector<CpuCache> caches;
    std::string source;
};

// The caches CPUID describes: leaf 4 on Intel and most others, 0x8000001D and then
// 0x80000005/0x80000006 on AMD and Hygon.
CacheReport ReadCpuidCaches(const CpuidSource& cpuid);

// Writes the cache keys: each cache's size, line size and sharing under its level and kind,
// and each level's data or unified size under the level alone.
void AddCaches(const std::vector<CpuCache>& caches, Detection::IResultDatabase* db);

} // namespace SystemProbe

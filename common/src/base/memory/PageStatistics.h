#pragma once

#include "platform/Export.h"

#include <cstdint>

namespace vek
{

// What the process-wide page manager holds at one moment, for hosts and tests that watch
// hwprobe's memory over a long run; all zero once the runtime has been torn down.
struct PageStatistics
{
    uint64_t reservedBytes;
    uint32_t pagesInUse;
    uint32_t spareBytes;
};

HWPROBE_API PageStatistics GetPageStatistics();

} // namespace vek

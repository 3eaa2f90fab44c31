#pragma once

#include "common/src/base/memory/Allocator.h"

namespace vek
{

// Slots of the default allocator table.
enum AllocatorKind
{
    AllocatorPool = 0,
    AllocatorPacked = 1,
    AllocatorGeneral = 2,
    AllocatorNone = 3,
    AllocatorFrameworkObject = 4,
};

// The allocator of a table slot, created on first use; null for kinds without one.
HWPROBE_API Allocator* GetAllocator(int kind);

} // namespace vek

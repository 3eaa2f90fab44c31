#pragma once

#include "platform/Export.h"

#include <cstddef>
#include <cstdint>

namespace platform
{

// The range of addresses an application may use, rounded out to whole 4096-byte pages.
struct AddressRange
{
    uintptr_t lowest;
    uintptr_t highest;
};

AddressRange GetAddressRange();

// Commits a read-write region of `size` bytes anywhere in the address space; null on failure.
HWPROBE_API void* CommitRegion(size_t size);

// Gives a region from CommitRegion back to the system.
HWPROBE_API void ReleaseRegion(void* base, size_t size);

} // namespace platform

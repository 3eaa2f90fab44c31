#pragma once

#include "platform/VirtualMemory.h"

#include <cstddef>

namespace vek
{

// The operating system's side of the page manager: the usable address range, and committing
// and releasing regions. A singleton created on first use, like the page manager itself.
class PageManagerNative
{
public:
    // The process-wide instance; null after teardown.
    static PageManagerNative* Get();

    platform::AddressRange GetAddressRange() const { return platform::GetAddressRange(); }
    void* CommitRegion(size_t size) const { return platform::CommitRegion(size); }
    void ReleaseRegion(void* base, size_t size) const { platform::ReleaseRegion(base, size); }
};

} // namespace vek

#include "platform/VirtualMemory.h"

#include <windows.h>

namespace platform
{

AddressRange GetAddressRange()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const uintptr_t low = reinterpret_cast<uintptr_t>(info.lpMinimumApplicationAddress);
    const uintptr_t high = reinterpret_cast<uintptr_t>(info.lpMaximumApplicationAddress);
    return AddressRange{low & ~uintptr_t(4095), (high + 4095) & ~uintptr_t(4095)};
}

void* CommitRegion(size_t size)
{
    return VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE);
}

void ReleaseRegion(void* base, size_t)
{
    VirtualFree(base, 0, MEM_RELEASE);
}

} // namespace platform

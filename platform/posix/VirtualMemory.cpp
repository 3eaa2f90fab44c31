#include "platform/VirtualMemory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform
{

AddressRange GetAddressRange()
{
    // x86_64 user space: the first page is never mapped, the top is 2^47.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return AddressRange{page, uintptr_t(1) << 47};
}

void* CommitRegion(size_t size)
{
    void* region = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return region == MAP_FAILED ? nullptr : region;
}

void ReleaseRegion(void* base, size_t size)
{
    munmap(base, size);
}

} // namespace platform

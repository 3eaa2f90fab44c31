#include "platform/VirtualMemory.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform
{

AddressRange GetAddressRange()
{
    // The first page is never mapped. x86_64 user space ends at 2^47; a 32-bit process may
    // reach the top of its 4 GB, less the last page, whose end would not fit an address.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uint64_t top = std::min<uint64_t>(uint64_t(1) << 47, UINTPTR_MAX & ~(page - 1));
    return AddressRange{page, static_cast<uintptr_t>(top)};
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

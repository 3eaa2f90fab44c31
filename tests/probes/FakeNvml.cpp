// A stand-in for NVIDIA's management library, which exists only where NVIDIA's driver is
// installed: it knows the memory of the fixtures' GPUs by their PCI addresses, whether or not
// they sleep, so a probe that asks a sleeping GPU shows in its results.

#include "platform/Export.h"

#include <cstring>

namespace
{

struct Gpu
{
    const char* busId;
    unsigned long long memory;
};

const Gpu gpus[] = {
    {"0000:01:00.0", 25757220864ull}, // 24564 MiB
    {"0000:2b:00.0", 8589934592ull},
};

const int success = 0;
const int notFound = 6;
const int uninitialized = 1;
int started = 0;

} // namespace

struct NvmlMemory
{
    unsigned long long total;
    unsigned long long free;
    unsigned long long used;
};

HWPROBE_C_EXPORT int nvmlInit_v2()
{
    ++started;
    return success;
}

HWPROBE_C_EXPORT int nvmlShutdown()
{
    if (started == 0)
    {
        return uninitialized;
    }
    --started;
    return success;
}

HWPROBE_C_EXPORT int nvmlDeviceGetHandleByPciBusId_v2(const char* busId, void** device)
{
    if (started == 0)
    {
        return uninitialized;
    }
    for (const Gpu& gpu : gpus)
    {
        if (std::strcmp(gpu.busId, busId) == 0)
        {
            *device = const_cast<Gpu*>(&gpu);
            return success;
        }
    }
    return notFound;
}

HWPROBE_C_EXPORT int nvmlDeviceGetMemoryInfo(void* device, NvmlMemory* memory)
{
    if (started == 0)
    {
        return uninitialized;
    }
    memory->total = static_cast<const Gpu*>(device)->memory;
    memory->free = memory->total / 2;
    memory->used = memory->total - memory->free;
    return success;
}

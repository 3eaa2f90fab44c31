#pragma once

#include "platform/Module.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Display
{

// NVIDIA's management library, loaded at run time: it exists only where NVIDIA's driver is
// installed. Initialised on construction and shut down on destruction.
class NvmlLibrary
{
public:
    explicit NvmlLibrary(const std::string& path);
    ~NvmlLibrary();
    NvmlLibrary(const NvmlLibrary&) = delete;
    NvmlLibrary& operator=(const NvmlLibrary&) = delete;

    // Why the library cannot be asked (a sentence); empty when it can.
    const std::string& Problem() const { return problem; }

    // The total memory of the GPU at a PCI address ("0000:01:00.0"); none when NVML does not
    // know it or cannot be asked.
    std::optional<uint64_t> TotalMemory(const std::string& pciSlot) const;

private:
    struct Memory
    {
        unsigned long long total;
        unsigned long long free;
        unsigned long long used;
    };
    using Init = int (*)();
    using Shutdown = int (*)();
    using HandleByPciBusId = int (*)(const char* busId, void** device);
    using MemoryInfo = int (*)(void* device, Memory* memory);

    platform::ModuleHandle module = nullptr;
    Shutdown shutdown = nullptr;
    HandleByPciBusId handleByPciBusId = nullptr;
    MemoryInfo memoryInfo = nullptr;
    std::string problem;
};

} // namespace Display

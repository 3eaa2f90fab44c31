/*
 * Loads NVML at run time, looks up four of its functions and starts it, then answers memory
 * queries by PCI address. Any failure on the way is kept as a sentence in problem, and TotalMemory
 * checks that before it uses a function pointer.
 */
#include "plugins/display/NvmlLibrary.h"

#include "common/src/base/FormatString.h"

namespace Display
{

namespace
{

const int success = 0;

// The cast is unchecked, so the function types in the class must match NVML's C signatures.
template <class Function> Function Symbol(platform::ModuleHandle module, const char* name)
{
    return reinterpret_cast<Function>(platform::FindModuleSymbol(module, name));
}

} // namespace

NvmlLibrary::NvmlLibrary(const std::string& path) : module(platform::LoadModule(path.c_str()))
{
    if (module == nullptr)
    {
        problem = vek::FormatString("There is no NVML library %s; NVIDIA's video memory is "
                                    "left out.",
                                    path.c_str())
                      .c_str();
        return;
    }
    const auto init = Symbol<Init>(module, "nvmlInit_v2");
    shutdown = Symbol<Shutdown>(module, "nvmlShutdown");
    handleByPciBusId = Symbol<HandleByPciBusId>(module, "nvmlDeviceGetHandleByPciBusId_v2");
    memoryInfo = Symbol<MemoryInfo>(module, "nvmlDeviceGetMemoryInfo");
    if (init == nullptr || shutdown == nullptr || handleByPciBusId == nullptr ||
        memoryInfo == nullptr)
    {
        problem =
            vek::FormatString("The NVML library %s lacks the functions asked for.", path.c_str())
                .c_str();
    }
    else if (const int result = init(); result != success)
    {
        problem = vek::FormatString("The NVML library %s cannot start (nvmlInit answered %d).",
                                    path.c_str(), result)
                      .c_str();
        // With shutdown null, the destructor skips nvmlShutdown after a failed start and only
        // unloads the module.
        shutdown = nullptr;
    }
}

NvmlLibrary::~NvmlLibrary()
{
    // This must come before the unload, because shutdown points into the module.
    if (shutdown != nullptr)
    {
        shutdown();
    }
    if (module != nullptr)
    {
        platform::UnloadModule(module);
    }
}

std::optional<uint64_t> NvmlLibrary::TotalMemory(const std::string& pciSlot) const
{
    if (!problem.empty())
    {
        return std::nullopt;
    }
    void* device = nullptr;
    Memory memory = {};
    // The handle is needed for the second call, which is skipped when no GPU has this address.
    if (handleByPciBusId(pciSlot.c_str(), &device) != success ||
        memoryInfo(device, &memory) != success)
    {
        return std::nullopt;
    }
    return memory.total;
}

} // namespace Display

#pragma once

#define VK_NO_PROTOTYPES
#include <vulkan/vulkan.h>

#include <string>

namespace Probes
{

// The Vulkan loader, opened at run time for the life of the object so that a machine without
// one loses nothing else, and the instance the probes ask it for. Entry points are found
// through vkGetInstanceProcAddr, as the loader intends.
class VulkanLoader
{
public:
    // fileName: "libvulkan.so.1", "vulkan-1.dll" (PlatformFileName()).
    explicit VulkanLoader(const char* fileName);
    ~VulkanLoader();
    VulkanLoader(const VulkanLoader&) = delete;
    VulkanLoader& operator=(const VulkanLoader&) = delete;

    // The loader's file name for this platform.
    static const char* PlatformFileName();
    const char* File() const { return fileName.c_str(); }

    // Creates an instance of Vulkan 1.1 where the loader offers it, else 1.0; null, with
    // Problem() saying why, when there is no loader or no driver. Destroyed with the object.
    VkInstance CreateInstance();
    // The API version the instance was created for.
    uint32_t InstanceVersion() const { return instanceVersion; }

    // An entry point of the instance (or a global one while there is none); null when absent.
    template <class Function> Function Find(const char* name) const
    {
        return reinterpret_cast<Function>(getInstanceProcAddr(instance, name));
    }

    // Why the loader or instance cannot be used, a sentence naming the loader; empty if it can.
    const std::string& Problem() const { return problem; }

private:
    std::string fileName;
    void* module = nullptr;
    PFN_vkGetInstanceProcAddr getInstanceProcAddr = nullptr;
    VkInstance instance = VK_NULL_HANDLE;
    uint32_t instanceVersion = VK_API_VERSION_1_0;
    std::string problem;
};

} // namespace Probes

/*
 * Opens the Vulkan loader library, takes vkGetInstanceProcAddr from it and looks up the other
 * entry points through that one function. Find calls the pointer unchecked, so it may be used only
 * once the constructor has found it. Failures raise nothing here: they leave a null handle and a
 * sentence in problem.
 */
#include "plugins/common/VulkanLoader.h"

#include "common/src/base/FormatString.h"
#include "platform/Module.h"

namespace Probes
{

VulkanLoader::VulkanLoader(const char* fileName)
    : fileName(fileName), module(platform::LoadModule(fileName))
{
    if (module == nullptr)
    {
        problem = vek::FormatString("There is no Vulkan loader %s; the Vulkan keys are left out.",
                                    fileName)
                      .c_str();
        // getInstanceProcAddr stays null, which makes CreateInstance return null and keep this
        // message.
        return;
    }
    getInstanceProcAddr = reinterpret_cast<PFN_vkGetInstanceProcAddr>(
        platform::FindModuleSymbol(module, "vkGetInstanceProcAddr"));
    if (getInstanceProcAddr == nullptr)
    {
        problem =
            vek::FormatString("The Vulkan loader %s has no export vkGetInstanceProcAddr.", fileName)
                .c_str();
    }
}

VulkanLoader::~VulkanLoader()
{
    // A non-null instance implies that getInstanceProcAddr was found, so Find can be called. The
    // instance goes before the module, whose code the destroy call runs.
    if (instance != VK_NULL_HANDLE)
    {
        if (const auto destroy = Find<PFN_vkDestroyInstance>("vkDestroyInstance"))
        {
            destroy(instance, nullptr);
        }
    }
    if (module != nullptr)
    {
        platform::UnloadModule(module);
    }
}

VkInstance VulkanLoader::CreateInstance()
{
    // A repeated call gets the existing instance, so one object never owns two.
    if (getInstanceProcAddr == nullptr || instance != VK_NULL_HANDLE)
    {
        return instance;
    }
    // instance is still null here, so Find asks for global functions, which Vulkan allows for
    // these two.
    const auto create = Find<PFN_vkCreateInstance>("vkCreateInstance");
    const auto enumerateVersion =
        Find<PFN_vkEnumerateInstanceVersion>("vkEnumerateInstanceVersion");
    if (create == nullptr)
    {
        problem =
            vek::FormatString("The Vulkan loader %s offers no vkCreateInstance.", fileName.c_str())
                .c_str();
        return VK_NULL_HANDLE;
    }
    // A 1.0 loader knows no vkEnumerateInstanceVersion and refuses any higher version.
    uint32_t offered = VK_API_VERSION_1_0;
    if (enumerateVersion != nullptr && enumerateVersion(&offered) != VK_SUCCESS)
    {
        offered = VK_API_VERSION_1_0;
    }
    VkApplicationInfo application = {};
    application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    application.pApplicationName = "hwprobe";
    // A loader offering 1.3 is asked for 1.1.
    application.apiVersion =
        offered >= VK_API_VERSION_1_1 ? VK_API_VERSION_1_1 : VK_API_VERSION_1_0;
    VkInstanceCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pApplicationInfo = &application;
    const VkResult created = create(&info, nullptr, &instance);
    if (created != VK_SUCCESS)
    {
        // Null keeps the destructor from destroying an instance that was never made.
        instance = VK_NULL_HANDLE;
        problem = vek::FormatString("The Vulkan loader %s found no driver "
                                    "(vkCreateInstance answered %d).",
                                    fileName.c_str(), static_cast<int>(created))
                      .c_str();
        return VK_NULL_HANDLE;
    }
    instanceVersion = application.apiVersion;
    return instance;
}

} // namespace Probes

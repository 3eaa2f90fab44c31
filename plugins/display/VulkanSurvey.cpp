#include "plugins/display/VulkanSurvey.h"

#include "common/src/base/FormatString.h"
#include "platform/Module.h"

#define VK_NO_PROTOTYPES
#include <vulkan/vulkan.h>

#include <cstring>
#include <memory>

namespace Display
{

namespace
{

// The entry points used, found through vkGetInstanceProcAddr as the loader intends.
struct Functions
{
    PFN_vkGetInstanceProcAddr getInstanceProcAddr = nullptr;
    PFN_vkEnumerateInstanceVersion enumerateInstanceVersion = nullptr;
    PFN_vkCreateInstance createInstance = nullptr;
    PFN_vkDestroyInstance destroyInstance = nullptr;
    PFN_vkEnumeratePhysicalDevices enumeratePhysicalDevices = nullptr;
    PFN_vkGetPhysicalDeviceProperties getProperties = nullptr;
    PFN_vkGetPhysicalDeviceProperties2 getProperties2 = nullptr;
    PFN_vkGetPhysicalDeviceMemoryProperties getMemoryProperties = nullptr;
    PFN_vkEnumerateDeviceExtensionProperties enumerateDeviceExtensions = nullptr;
};

template <class Function>
void Find(const Functions& f, VkInstance instance, const char* name, Function& out)
{
    out = reinterpret_cast<Function>(f.getInstanceProcAddr(instance, name));
}

const char* TypeName(VkPhysicalDeviceType type)
{
    switch (type)
    {
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
        return "integrated";
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
        return "discrete";
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
        return "virtual";
    case VK_PHYSICAL_DEVICE_TYPE_CPU:
        return "cpu";
    default:
        return nullptr;
    }
}

bool HasExtension(const Functions& f, VkPhysicalDevice device, const char* name)
{
    uint32_t count = 0;
    if (f.enumerateDeviceExtensions(device, nullptr, &count, nullptr) != VK_SUCCESS)
    {
        return false;
    }
    std::vector<VkExtensionProperties> extensions(count);
    if (f.enumerateDeviceExtensions(device, nullptr, &count, extensions.data()) < 0)
    {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        if (std::strcmp(extensions[i].extensionName, name) == 0)
        {
            return true;
        }
    }
    return false;
}

// The driver's name and the device's PCI address, which Vulkan 1.1 asks through the chain of
// vkGetPhysicalDeviceProperties2, each part only where the driver offers it.
void AddExtendedProperties(const Functions& f, VkPhysicalDevice physical, uint32_t apiVersion,
                           VulkanDevice& device)
{
    if (f.getProperties2 == nullptr || apiVersion < VK_API_VERSION_1_1)
    {
        return;
    }
    VkPhysicalDeviceProperties2 properties = {};
    properties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
    VkPhysicalDeviceDriverProperties driver = {};
    driver.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES;
    VkPhysicalDevicePCIBusInfoPropertiesEXT bus = {};
    bus.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PCI_BUS_INFO_PROPERTIES_EXT;
    const bool hasDriver = apiVersion >= VK_API_VERSION_1_2 ||
                           HasExtension(f, physical, VK_KHR_DRIVER_PROPERTIES_EXTENSION_NAME);
    const bool hasBus = HasExtension(f, physical, VK_EXT_PCI_BUS_INFO_EXTENSION_NAME);
    void** next = &properties.pNext;
    if (hasDriver)
    {
        *next = &driver;
        next = &driver.pNext;
    }
    if (hasBus)
    {
        *next = &bus;
    }
    f.getProperties2(physical, &properties);
    if (hasDriver && driver.driverName[0] != '\0')
    {
        device.driverName = std::string(driver.driverName);
    }
    if (hasBus)
    {
        device.pciSlot = vek::FormatString("%04x:%02x:%02x.%x", bus.pciDomain, bus.pciBus,
                                           bus.pciDevice, bus.pciFunction)
                             .c_str();
    }
}

VulkanDevice Describe(const Functions& f, VkPhysicalDevice physical, DriverSystem system)
{
    VkPhysicalDeviceProperties properties;
    f.getProperties(physical, &properties);
    VulkanDevice device;
    device.name = properties.deviceName;
    device.vendorId = properties.vendorID;
    device.deviceId = properties.deviceID;
    if (const char* type = TypeName(properties.deviceType))
    {
        device.type = std::string(type);
    }
    device.apiVersion = VulkanApiVersionText(properties.apiVersion);
    device.driverVersion =
        VulkanDriverVersionText(properties.vendorID, properties.driverVersion, system);
    AddExtendedProperties(f, physical, properties.apiVersion, device);
    VkPhysicalDeviceMemoryProperties memory;
    f.getMemoryProperties(physical, &memory);
    for (uint32_t i = 0; i < memory.memoryHeapCount && i < VK_MAX_MEMORY_HEAPS; ++i)
    {
        const VkMemoryHeap& heap = memory.memoryHeaps[i];
        ((heap.flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0 ? device.deviceLocalMemory
                                                             : device.hostMemory) += heap.size;
    }
    return device;
}

VulkanListing Enumerate(Functions& f, const char* loader, DriverSystem system)
{
    VulkanListing listing;
    Find(f, VK_NULL_HANDLE, "vkCreateInstance", f.createInstance);
    Find(f, VK_NULL_HANDLE, "vkEnumerateInstanceVersion", f.enumerateInstanceVersion);
    if (f.createInstance == nullptr)
    {
        listing.problem =
            vek::FormatString("The Vulkan loader %s offers no vkCreateInstance.", loader).c_str();
        return listing;
    }
    // A 1.0 loader knows no vkEnumerateInstanceVersion and refuses any higher version.
    uint32_t instanceVersion = VK_API_VERSION_1_0;
    if (f.enumerateInstanceVersion != nullptr &&
        f.enumerateInstanceVersion(&instanceVersion) != VK_SUCCESS)
    {
        instanceVersion = VK_API_VERSION_1_0;
    }
    VkApplicationInfo application = {};
    application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    application.pApplicationName = "hwprobe";
    application.apiVersion =
        instanceVersion >= VK_API_VERSION_1_1 ? VK_API_VERSION_1_1 : VK_API_VERSION_1_0;
    VkInstanceCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pApplicationInfo = &application;
    VkInstance instance = VK_NULL_HANDLE;
    const VkResult created = f.createInstance(&info, nullptr, &instance);
    if (created != VK_SUCCESS)
    {
        listing.problem = vek::FormatString("The Vulkan loader %s found no driver "
                                            "(vkCreateInstance answered %d).",
                                            loader, static_cast<int>(created))
                              .c_str();
        return listing;
    }
    Find(f, instance, "vkDestroyInstance", f.destroyInstance);
    Find(f, instance, "vkEnumeratePhysicalDevices", f.enumeratePhysicalDevices);
    Find(f, instance, "vkGetPhysicalDeviceProperties", f.getProperties);
    Find(f, instance, "vkGetPhysicalDeviceMemoryProperties", f.getMemoryProperties);
    Find(f, instance, "vkEnumerateDeviceExtensionProperties", f.enumerateDeviceExtensions);
    if (application.apiVersion >= VK_API_VERSION_1_1)
    {
        Find(f, instance, "vkGetPhysicalDeviceProperties2", f.getProperties2);
    }
    uint32_t count = 0;
    std::vector<VkPhysicalDevice> physical;
    VkResult listed = VK_ERROR_INITIALIZATION_FAILED;
    if (f.enumeratePhysicalDevices != nullptr && f.getProperties != nullptr &&
        f.getMemoryProperties != nullptr && f.enumerateDeviceExtensions != nullptr)
    {
        listed = f.enumeratePhysicalDevices(instance, &count, nullptr);
        if (listed == VK_SUCCESS)
        {
            physical.resize(count);
            listed = f.enumeratePhysicalDevices(instance, &count, physical.data());
        }
    }
    // VK_INCOMPLETE: a device went away between the calls; the ones listed are still good.
    if (listed == VK_SUCCESS || listed == VK_INCOMPLETE)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            listing.devices.push_back(Describe(f, physical[i], system));
        }
        if (count == 0)
        {
            listing.problem =
                vek::FormatString("The Vulkan loader %s lists no device.", loader).c_str();
        }
    }
    else
    {
        listing.problem = vek::FormatString("The Vulkan loader %s cannot list its devices "
                                            "(vkEnumeratePhysicalDevices answered %d).",
                                            loader, static_cast<int>(listed))
                              .c_str();
    }
    if (f.destroyInstance != nullptr)
    {
        f.destroyInstance(instance, nullptr);
    }
    return listing;
}

} // namespace

VulkanListing ListVulkanDevices(const char* loader, DriverSystem system)
{
    const std::unique_ptr<void, void (*)(void*)> module(platform::LoadModule(loader),
                                                        platform::UnloadModule);
    if (!module)
    {
        VulkanListing listing;
        listing.problem =
            vek::FormatString("There is no Vulkan loader %s; the Vulkan keys are left out.", loader)
                .c_str();
        return listing;
    }
    Functions functions;
    functions.getInstanceProcAddr = reinterpret_cast<PFN_vkGetInstanceProcAddr>(
        platform::FindModuleSymbol(module.get(), "vkGetInstanceProcAddr"));
    if (functions.getInstanceProcAddr == nullptr)
    {
        VulkanListing listing;
        listing.problem =
            vek::FormatString("The Vulkan loader %s has no export vkGetInstanceProcAddr.", loader)
                .c_str();
        return listing;
    }
    return Enumerate(functions, loader, system);
}

} // namespace Display

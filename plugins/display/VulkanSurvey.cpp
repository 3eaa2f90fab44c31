/*
 * Lists the physical devices of a Vulkan loader and describes each by its properties, driver, PCI
 * address and memory. ListVulkanDevices opens the loader, and Enumerate creates the instance,
 * looks up the entry points and calls Describe for each device. The instance has to exist before
 * the physical devices can be listed. When no device can be reported, the listing carries a
 * sentence saying why. VulkanPciSlot shares the address lookup for a loader that the caller
 * already holds.
 */
#include "plugins/display/VulkanSurvey.h"

#include "common/src/base/FormatString.h"
#include "plugins/common/VulkanLoader.h"

#include <cstring>

namespace Display
{

namespace
{

// The entry points used for the devices.
struct Functions
{
    PFN_vkEnumeratePhysicalDevices enumeratePhysicalDevices = nullptr;
    PFN_vkGetPhysicalDeviceProperties getProperties = nullptr;
    // Null when the instance is older than Vulkan 1.1 or the lookup finds nothing; AddDriverName
    // and PciSlot test it and then leave their values out.
    PFN_vkGetPhysicalDeviceProperties2 getProperties2 = nullptr;
    PFN_vkGetPhysicalDeviceMemoryProperties getMemoryProperties = nullptr;
    PFN_vkEnumerateDeviceExtensionProperties enumerateDeviceExtensions = nullptr;
};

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
    // Other types give null, and Describe then leaves the device's type unset.
    default:
        return nullptr;
    }
}

bool HasExtension(const Functions& f, VkPhysicalDevice device, const char* name)
{
    // The usual two calls of Vulkan: the first gives the number of extensions, the second fills
    // the array.
    uint32_t count = 0;
    if (f.enumerateDeviceExtensions(device, nullptr, &count, nullptr) != VK_SUCCESS)
    {
        return false;
    }
    std::vector<VkExtensionProperties> extensions(count);
    // Errors are negative in Vulkan, while VK_INCOMPLETE is positive, so a list that was cut short
    // is still searched.
    if (f.enumerateDeviceExtensions(device, nullptr, &count, extensions.data()) < 0)
    {
        return false;
    }
    // The second call set count to the entries it wrote, which may be fewer than the vector holds.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (std::strcmp(extensions[i].extensionName, name) == 0)
        {
            return true;
        }
    }
    return false;
}

// The driver's name, which Vulkan 1.1 asks through the chain of vkGetPhysicalDeviceProperties2
// where the driver offers it.
void AddDriverName(const Functions& f, VkPhysicalDevice physical, uint32_t apiVersion,
                   VulkanDevice& device)
{
    // Driver properties are core from Vulkan 1.2, so only a 1.1 device is asked for the extension.
    // The version is the device's own, which can differ from the instance's.
    if (f.getProperties2 == nullptr || apiVersion < VK_API_VERSION_1_1 ||
        (apiVersion < VK_API_VERSION_1_2 &&
         !HasExtension(f, physical, VK_KHR_DRIVER_PROPERTIES_EXTENSION_NAME)))
    {
        return;
    }
    VkPhysicalDeviceProperties2 properties = {};
    properties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
    // Zeroed, so a structure the driver does not fill reads as an empty name and driverName stays
    // unset.
    VkPhysicalDeviceDriverProperties driver = {};
    driver.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES;
    properties.pNext = &driver;
    f.getProperties2(physical, &properties);
    if (driver.driverName[0] != '\0')
    {
        device.driverName = std::string(driver.driverName);
    }
}

// The device's PCI address, where the driver offers VK_EXT_pci_bus_info.
std::optional<std::string> PciSlot(const Functions& f, VkPhysicalDevice physical,
                                   uint32_t apiVersion)
{
    if (f.getProperties2 == nullptr || apiVersion < VK_API_VERSION_1_1 ||
        !HasExtension(f, physical, VK_EXT_PCI_BUS_INFO_EXTENSION_NAME))
    {
        return std::nullopt;
    }
    VkPhysicalDeviceProperties2 properties = {};
    properties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
    VkPhysicalDevicePCIBusInfoPropertiesEXT bus = {};
    bus.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PCI_BUS_INFO_PROPERTIES_EXT;
    properties.pNext = &bus;
    f.getProperties2(physical, &properties);
    // Hexadecimal with padding, the form of the kernel's slot names: domain 0, bus 10, device 0,
    // function 0 gives "0000:0a:00.0".
    return std::string(vek::FormatString("%04x:%02x:%02x.%x", bus.pciDomain, bus.pciBus,
                                         bus.pciDevice, bus.pciFunction)
                           .c_str());
}

// Entry points that are not found stay null, so callers must test those they need.
Functions FindFunctions(const Probes::VulkanLoader& loader)
{
    Functions f;
    f.enumeratePhysicalDevices =
        loader.Find<PFN_vkEnumeratePhysicalDevices>("vkEnumeratePhysicalDevices");
    f.getProperties =
        loader.Find<PFN_vkGetPhysicalDeviceProperties>("vkGetPhysicalDeviceProperties");
    f.getMemoryProperties =
        loader.Find<PFN_vkGetPhysicalDeviceMemoryProperties>("vkGetPhysicalDeviceMemoryProperties");
    f.enumerateDeviceExtensions = loader.Find<PFN_vkEnumerateDeviceExtensionProperties>(
        "vkEnumerateDeviceExtensionProperties");
    if (loader.InstanceVersion() >= VK_API_VERSION_1_1)
    {
        f.getProperties2 =
            loader.Find<PFN_vkGetPhysicalDeviceProperties2>("vkGetPhysicalDeviceProperties2");
    }
    return f;
}

// Calls getProperties, getMemoryProperties and the extension query without a test; Enumerate makes
// sure they are not null.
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
    AddDriverName(f, physical, properties.apiVersion, device);
    device.pciSlot = PciSlot(f, physical, properties.apiVersion);
    VkPhysicalDeviceMemoryProperties memory;
    f.getMemoryProperties(physical, &memory);
    // Each heap is added to one of two sums. Device-local heaps of 8 GiB and 256 MiB beside
    // another of 16 GiB give 8.25 GiB of device-local and 16 GiB of host memory.
    for (uint32_t i = 0; i < memory.memoryHeapCount && i < VK_MAX_MEMORY_HEAPS; ++i)
    {
        const VkMemoryHeap& heap = memory.memoryHeaps[i];
        ((heap.flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0 ? device.deviceLocalMemory
                                                             : device.hostMemory) += heap.size;
    }
    return device;
}

VulkanListing Enumerate(Probes::VulkanLoader& loader, DriverSystem system)
{
    VulkanListing listing;
    const VkInstance instance = loader.CreateInstance();
    if (instance == VK_NULL_HANDLE)
    {
        listing.problem = loader.Problem();
        return listing;
    }
    const Functions f = FindFunctions(loader);
    uint32_t count = 0;
    std::vector<VkPhysicalDevice> physical;
    // Starts as a failure, so missing entry points lead to the problem branch below without a
    // call.
    VkResult listed = VK_ERROR_INITIALIZATION_FAILED;
    if (f.enumeratePhysicalDevices != nullptr && f.getProperties != nullptr &&
        f.getMemoryProperties != nullptr && f.enumerateDeviceExtensions != nullptr)
    {
        listed = f.enumeratePhysicalDevices(instance, &count, nullptr);
        if (listed == VK_SUCCESS)
        {
            physical.resize(count);
            // Updates count to the handles written, and the loop below reads no further than that.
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
        // Success with no device still needs a sentence, or the empty list would go unexplained.
        if (count == 0)
        {
            listing.problem =
                vek::FormatString("The Vulkan loader %s lists no device.", loader.File()).c_str();
        }
    }
    else
    {
        listing.problem = vek::FormatString("The Vulkan loader %s cannot list its devices "
                                            "(vkEnumeratePhysicalDevices answered %d).",
                                            loader.File(), static_cast<int>(listed))
                              .c_str();
    }
    return listing;
}

} // namespace

// The loader must already have its instance, to which the physical device belongs. Memory
// properties are not needed here, so their entry point is not tested.
std::optional<std::string> VulkanPciSlot(const Probes::VulkanLoader& loader,
                                         VkPhysicalDevice physical)
{
    const Functions f = FindFunctions(loader);
    if (f.getProperties == nullptr || f.enumerateDeviceExtensions == nullptr)
    {
        return std::nullopt;
    }
    VkPhysicalDeviceProperties properties;
    f.getProperties(physical, &properties);
    return PciSlot(f, physical, properties.apiVersion);
}

VulkanListing ListVulkanDevices(const char* loaderFile, DriverSystem system)
{
    // Lives only for this call. The listing holds copied text and numbers and no Vulkan handles,
    // so it can outlive the loader.
    Probes::VulkanLoader loader(loaderFile);
    if (!loader.Problem().empty())
    {
        VulkanListing listing;
        listing.problem = loader.Problem();
        return listing;
    }
    return Enumerate(loader, system);
}

} // namespace Display

#pragma once

#include "plugins/common/VulkanLoader.h"
#include "plugins/display/VulkanDevice.h"
#include "plugins/display/VulkanVersion.h"

#include <optional>
#include <string>
#include <vector>

namespace Display
{

// The physical devices a Vulkan loader lists, or why there are none.
struct VulkanListing
{
    std::vector<VulkanDevice> devices;
    std::string problem; // a sentence; empty when the loader answered
};

// Opens the Vulkan loader `loaderFile` ("libvulkan.so.1", "vulkan-1.dll") for the length of the
// call, so a machine without one loses nothing else. Enumeration only: no logical device.
VulkanListing ListVulkanDevices(const char* loaderFile, DriverSystem system);

// The PCI address ("0000:01:00.0") of a device of `loader`'s instance, where the driver offers
// VK_EXT_pci_bus_info; read as ListVulkanDevices reads it, so both name a device alike.
std::optional<std::string> VulkanPciSlot(const Probes::VulkanLoader& loader,
                                         VkPhysicalDevice physical);

} // namespace Display

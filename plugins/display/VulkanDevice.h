#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Display
{

// What the Vulkan loader tells of one physical device, without creating a logical device.
struct VulkanDevice
{
    std::string name;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    std::optional<std::string> type; // "integrated", "discrete", "virtual", "cpu"
    std::string apiVersion;          // "1.3.230"
    std::optional<std::string> driverName;
    std::string driverVersion;          // decoded as the vendor packs it
    uint64_t deviceLocalMemory = 0;     // the device-local heaps together
    uint64_t hostMemory = 0;            // the other heaps: system memory the device uses
    std::optional<std::string> pciSlot; // "0000:01:00.0", where VK_EXT_pci_bus_info tells
};

} // namespace Display

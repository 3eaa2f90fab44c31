#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Probes
{

// Which display adapter a Vulkan physical device is. The display probe joins Vulkan's facts to
// its adapters with it, and the benchmark credits each device's figures to the adapter.
class AdapterMatch
{
public:
    struct Candidate
    {
        std::optional<uint32_t> vendorId;
        std::optional<uint32_t> deviceId;
        std::string pciSlot; // "0000:01:00.0"; empty when not known
        bool taken = false;  // a Vulkan device joined it already
    };

    struct Device
    {
        uint32_t vendorId = 0;
        uint32_t deviceId = 0;
        std::optional<std::string> pciSlot; // where VK_EXT_pci_bus_info tells
    };

    // The adapter at the device's PCI address, else the first with its vendor and device ids
    // that no device took yet (two GPUs of one model take one each), else the first with its ids
    // (the same GPU through a second driver); none when no adapter has its ids.
    static std::optional<size_t> Find(const std::vector<Candidate>& adapters, const Device& device);
};

} // namespace Probes

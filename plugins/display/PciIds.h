#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Display
{

// The names of a PCI vendor and device in the text of a pci.ids file.
struct PciNames
{
    std::optional<std::string> vendor;
    std::optional<std::string> device;
};

PciNames LookUpPciNames(std::string_view ids, uint32_t vendorId, uint32_t deviceId);

} // namespace Display

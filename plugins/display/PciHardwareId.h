#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Display
{

// The vendor and device of a Windows hardware id such as "PCI\VEN_10DE&DEV_2484&SUBSYS_...".
struct PciHardwareId
{
    uint32_t vendor = 0;
    uint32_t device = 0;
};

// None when the id names no PCI device or its numbers are not four hex digits.
std::optional<PciHardwareId> ParsePciHardwareId(std::string_view id);

} // namespace Display

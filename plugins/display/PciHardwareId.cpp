/*
 * Reads the vendor and device numbers out of a Windows PCI hardware id, giving none unless both
 * are found.
 */
#include "plugins/display/PciHardwareId.h"

#include "plugins/common/TextFields.h"

#include <string>

namespace Display
{

namespace
{

// The four hex digits after `field` ("VEN_") within id.
std::optional<uint64_t> HexField(std::string_view id, std::string_view field)
{
    const size_t at = id.find(field);
    if (at == std::string_view::npos || id.size() < at + field.size() + 4)
    {
        return std::nullopt;
    }
    const std::string_view digits = id.substr(at + field.size(), 4);
    const size_t end = at + field.size() + 4;
    // Exactly four digits: the id must end here or go on with a separator, so "VEN_10DE&" passes
    // and "VEN_10DE5" does not.
    if (end < id.size() && id[end] != '&' && id[end] != '\\')
    {
        return std::nullopt;
    }
    // The "0x" makes ParseNumber read the digits as hexadecimal.
    return Probes::ParseNumber("0x" + std::string(digits));
}

} // namespace

std::optional<PciHardwareId> ParsePciHardwareId(std::string_view id)
{
    if (id.substr(0, 4) != "PCI\\")
    {
        return std::nullopt;
    }
    const auto vendor = HexField(id, "VEN_");
    const auto device = HexField(id, "DEV_");
    if (!vendor || !device)
    {
        return std::nullopt;
    }
    return PciHardwareId{static_cast<uint32_t>(*vendor), static_cast<uint32_t>(*device)};
}

} // namespace Display

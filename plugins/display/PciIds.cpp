#include "plugins/display/PciIds.h"

#include "plugins/common/TextFields.h"

namespace Display
{

namespace
{

// A line "<four hex digits>  <name>" after `indent` tabs: its id and its name.
std::optional<std::pair<uint64_t, std::string_view>> Entry(std::string_view line, size_t indent)
{
    if (line.size() <= indent || line.find_first_not_of('\t') != indent)
    {
        return std::nullopt;
    }
    line.remove_prefix(indent);
    const size_t space = line.find(' ');
    const auto id = Probes::ParseNumber("0x" + std::string(line.substr(0, space)));
    if (!id || space != 4)
    {
        return std::nullopt;
    }
    return std::make_pair(*id, Probes::Trim(line.substr(space)));
}

} // namespace

PciNames LookUpPciNames(std::string_view ids, uint32_t vendorId, uint32_t deviceId)
{
    // Vendors start at the margin, their devices follow one tab in, subsystems two.
    PciNames names;
    for (std::string_view line : Probes::Lines(ids))
    {
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        if (!names.vendor)
        {
            const auto vendor = Entry(line, 0);
            if (vendor && vendor->first == vendorId)
            {
                names.vendor = std::string(vendor->second);
            }
            continue;
        }
        if (line[0] != '\t')
        {
            break; // the next vendor
        }
        const auto device = Entry(line, 1);
        if (device && device->first == deviceId)
        {
            names.device = std::string(device->second);
            break;
        }
    }
    return names;
}

} // namespace Display

#include "plugins/display/LinuxDisplaySurvey.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/common/TextFields.h"
#include "plugins/display/Edid.h"
#include "plugins/display/PciIds.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Display
{

namespace
{

using Detection::IResultDatabase;
using Probes::SourceTree;

// Text constants, not strings: the module runs no code when it is loaded.
const char pciDirectory[] = "sys/bus/pci/devices/";
const char drmDirectory[] = "sys/class/drm/";
const uint64_t displayControllerClass = 0x03;

std::optional<uint64_t> NumberFile(const SourceTree& tree, const std::string& path)
{
    const auto text = tree.Read(path);
    return text ? Probes::ParseNumber(Probes::Trim(*text)) : std::nullopt;
}

// Debian installs pci.ids in one of two places, depending on the package.
std::optional<std::string> ReadPciIds(const SourceTree& tree)
{
    auto ids = tree.Read("usr/share/misc/pci.ids");
    return ids ? ids : tree.Read("usr/share/hwdata/pci.ids");
}

// A PCI display controller: its directory, its uevent, and its slot as the kernel names it.
struct Adapter
{
    std::string directory;
    std::optional<std::string> uevent;
    std::string slot;
};

// The display controllers in slot order. The slot comes from the device's uevent, since the
// directory's name may reach us altered: Windows has no ":" in file names.
std::vector<Adapter> FindAdapters(const SourceTree& tree)
{
    std::vector<Adapter> adapters;
    for (const std::string& entry : tree.List(pciDirectory))
    {
        const std::string directory = pciDirectory + entry + "/";
        const auto deviceClass = NumberFile(tree, directory + "class");
        if (deviceClass && (*deviceClass >> 16) == displayControllerClass)
        {
            const auto uevent = tree.Read(directory + "uevent");
            const auto slot =
                uevent ? Probes::FieldValue(*uevent, "PCI_SLOT_NAME", '=') : std::nullopt;
            adapters.push_back({directory, uevent, slot.value_or(entry)});
        }
    }
    std::sort(adapters.begin(), adapters.end(),
              [](const Adapter& a, const Adapter& b) { return a.slot < b.slot; });
    return adapters;
}

// Writes the adapters; answers their slots in index order.
std::vector<std::string> SurveyAdapters(const SourceTree& tree, IResultDatabase* db)
{
    const std::vector<Adapter> adapters = FindAdapters(tree);
    std::vector<std::string> slots;
    const std::optional<std::string> ids = adapters.empty() ? std::nullopt : ReadPciIds(tree);
    for (size_t i = 0; i < adapters.size(); ++i)
    {
        const int index = static_cast<int>(i);
        const std::string& device = adapters[i].directory;
        slots.push_back(adapters[i].slot);
        const auto vendorId = NumberFile(tree, device + "vendor");
        const auto deviceId = NumberFile(tree, device + "device");
        if (vendorId)
        {
            db->AddULong(ResultKeys::AdapterVendorId, static_cast<uint32_t>(*vendorId), index);
        }
        if (deviceId)
        {
            db->AddULong(ResultKeys::AdapterDeviceId, static_cast<uint32_t>(*deviceId), index);
        }
        if (ids && vendorId)
        {
            const PciNames names = LookUpPciNames(*ids, static_cast<uint32_t>(*vendorId),
                                                  static_cast<uint32_t>(deviceId.value_or(~0u)));
            if (names.vendor)
            {
                db->AddString(ResultKeys::AdapterVendor, names.vendor->c_str(), index);
            }
            if (names.device)
            {
                db->AddString(ResultKeys::AdapterName, names.device->c_str(), index);
            }
        }
        const auto& uevent = adapters[i].uevent;
        const auto driver = uevent ? Probes::FieldValue(*uevent, "DRIVER", '=') : std::nullopt;
        if (driver)
        {
            db->AddString(ResultKeys::AdapterDriver, driver->c_str(), index);
        }
        // amdgpu states its memory; other drivers keep it to themselves.
        if (const auto memory = NumberFile(tree, device + "mem_info_vram_total"))
        {
            db->AddUInt64(ResultKeys::AdapterVideoMemory, *memory, index);
        }
    }
    db->AddULong(ResultKeys::DisplayNumAdapters, static_cast<uint32_t>(slots.size()));
    return slots;
}

// A connector's directory is "card<N>-<connector name>"; its card is "card<N>".
bool SplitConnector(const std::string& entry, std::string& card, std::string& name)
{
    const size_t dash = entry.find('-');
    if (entry.compare(0, 4, "card") != 0 || dash == std::string::npos || dash == 4 ||
        entry.find_first_not_of("0123456789", 4) != dash)
    {
        return false;
    }
    card = entry.substr(0, dash);
    name = entry.substr(dash + 1);
    return true;
}

void SurveyConnector(const SourceTree& tree, const std::string& entry, const std::string& card,
                     const std::vector<std::string>& adapters, int index, IResultDatabase* db)
{
    const std::string directory = drmDirectory + entry + "/";
    // The card's device is a PCI device for the adapters we list, a platform device on
    // boards whose display engine is not on PCI.
    const auto uevent = tree.Read(drmDirectory + card + "/device/uevent");
    const auto slot = uevent ? Probes::FieldValue(*uevent, "PCI_SLOT_NAME", '=') : std::nullopt;
    const auto adapter = slot ? std::find(adapters.begin(), adapters.end(), *slot) : adapters.end();
    if (adapter != adapters.end())
    {
        db->AddULong(ResultKeys::ConnectorAdapter,
                     static_cast<uint32_t>(adapter - adapters.begin()), index);
    }
    if (const auto status = tree.Read(directory + "status"))
    {
        const std::string_view text = Probes::Trim(*status);
        if (!text.empty())
        {
            db->AddString(ResultKeys::ConnectorStatus, std::string(text).c_str(), index);
        }
    }
    // The kernel lists the preferred mode first, and a size again for each refresh rate.
    std::vector<std::string> modes;
    const std::string modesText = tree.Read(directory + "modes").value_or(std::string());
    for (std::string_view line : Probes::Lines(modesText))
    {
        const std::string mode(Probes::Trim(line));
        if (!mode.empty() && std::find(modes.begin(), modes.end(), mode) == modes.end())
        {
            modes.push_back(mode);
            db->AddString(ResultKeys::ConnectorMode, mode.c_str(), index);
        }
    }
    if (!modes.empty())
    {
        db->AddString(ResultKeys::ConnectorPreferredMode, modes.front().c_str(), index);
    }
    const auto edid = tree.Read(directory + "edid");
    if (const auto monitor = edid ? EdidMonitorName(*edid) : std::nullopt)
    {
        db->AddString(ResultKeys::ConnectorMonitor, monitor->c_str(), index);
    }
}

void SurveyConnectors(const SourceTree& tree, const std::vector<std::string>& adapters,
                      IResultDatabase* db)
{
    int count = 0;
    for (const std::string& entry : tree.List(drmDirectory))
    {
        std::string card;
        std::string name;
        if (SplitConnector(entry, card, name))
        {
            db->AddString(ResultKeys::ConnectorName, name.c_str(), count);
            SurveyConnector(tree, entry, card, adapters, count, db);
            ++count;
        }
    }
    db->AddULong(ResultKeys::DisplayNumConnectors, static_cast<uint32_t>(count));
}

} // namespace

void SurveyLinuxDisplay(const SourceTree& tree, IResultDatabase* db)
{
    SurveyConnectors(tree, SurveyAdapters(tree, db), db);
}

} // namespace Display

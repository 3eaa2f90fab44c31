/*
 * Builds one DisplayReport from the files of a SourceTree and writes it to the result database.
 * Adapters come first: the PCI display controllers are gathered and sorted, NVIDIA's /proc entries
 * complete them or append new ones, and the Vulkan devices are joined. Connectors follow, because
 * each stores the index of its adapter, found through the card name that both sides carry. The
 * primary connector is chosen last, since the choice needs connectors and adapters together. A
 * missing file leaves a field unset or an entry out, and the survey goes on.
 */
#include "plugins/display/LinuxDisplaySurvey.h"

#include "detection/TestLog.h"
#include "log/LogLevel.h"
#include "plugins/common/TextFields.h"
#include "plugins/display/DisplayReport.h"
#include "plugins/display/Edid.h"
#include "plugins/display/NvmlLibrary.h"
#include "plugins/display/PciIds.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Display
{

namespace
{

using Probes::SourceTree;

// Text constants, not strings: the module runs no code when it is loaded.
const char pciDirectory[] = "sys/bus/pci/devices/";
const char drmDirectory[] = "sys/class/drm/";
const char nvidiaDirectory[] = "proc/driver/nvidia/gpus/";
const char logCategory[] = "Display";
// The base class, the top byte of a 24-bit PCI class code: 0x030000 (VGA) and 0x030200 (3D
// controller) both shift down to 0x03.
const uint64_t displayControllerClass = 0x03;
const uint32_t nvidiaVendor = 0x10de;
// Matched at the start of a connector's name; the kernel numbers them, as in "eDP-1".
const char* const internalPanels[] = {"eDP-", "LVDS-", "DSI-"};

// None stands both for a file that cannot be read and for text that is no number.
std::optional<uint64_t> NumberFile(const SourceTree& tree, const std::string& path)
{
    const auto text = tree.Read(path);
    return text ? Probes::ParseNumber(Probes::Trim(*text)) : std::nullopt;
}

std::optional<uint32_t> Number32(const std::optional<uint64_t>& value)
{
    return value ? std::optional<uint32_t>(static_cast<uint32_t>(*value)) : std::nullopt;
}

// Trimming drops the newline that ends a sysfs value, so callers can compare whole words such as
// "suspended".
std::optional<std::string> TextFile(const SourceTree& tree, const std::string& path)
{
    const auto text = tree.Read(path);
    return text ? std::optional<std::string>(Probes::Trim(*text)) : std::nullopt;
}

// Debian installs pci.ids in one of two places, depending on the package.
std::optional<std::string> ReadPciIds(const SourceTree& tree)
{
    auto ids = tree.Read("usr/share/misc/pci.ids");
    return ids ? ids : tree.Read("usr/share/hwdata/pci.ids");
}

// The DRM cards of a PCI device: in its drm/ folder, or for virtio-gpu below the virtio
// device it carries.
std::vector<std::string> CardsOf(const SourceTree& tree, const std::string& device)
{
    // The device path must end in "/", as the folder names are appended directly; an entry
    // "virtio0" adds device + "virtio0/drm/".
    std::vector<std::string> folders = {device + "drm/"};
    for (const std::string& entry : tree.List(device))
    {
        if (entry.compare(0, 6, "virtio") == 0)
        {
            folders.push_back(device + entry + "/drm/");
        }
    }
    std::vector<std::string> cards;
    for (const std::string& folder : folders)
    {
        for (const std::string& entry : tree.List(folder))
        {
            // A drm/ folder also lists render nodes such as renderD128, which have no connectors.
            if (entry.compare(0, 4, "card") == 0)
            {
                cards.push_back(entry);
            }
        }
    }
    return cards;
}

void NameAdapter(const std::optional<std::string>& ids, DisplayAdapter& adapter)
{
    if (!ids || !adapter.vendorId)
    {
        return;
    }
    // A missing device id is passed as ~0u. No entry of four hex digits can equal that, so the
    // vendor is still named and the device is not.
    const PciNames names = LookUpPciNames(*ids, *adapter.vendorId, adapter.deviceId.value_or(~0u));
    adapter.vendor = names.vendor;
    adapter.name = names.device;
}

// The PCI display controllers in slot order. The slot comes from the device's uevent, since
// the directory's name may reach us altered: Windows has no ":" in file names.
std::vector<DisplayAdapter> FindAdapters(const SourceTree& tree)
{
    std::vector<DisplayAdapter> adapters;
    std::optional<std::string> ids;
    for (const std::string& entry : tree.List(pciDirectory))
    {
        const std::string device = pciDirectory + entry + "/";
        const auto deviceClass = NumberFile(tree, device + "class");
        // A device whose class cannot be read is skipped like one of another class.
        if (!deviceClass || (*deviceClass >> 16) != displayControllerClass)
        {
            continue;
        }
        DisplayAdapter adapter;
        const auto uevent = tree.Read(device + "uevent");
        const auto slot = uevent ? Probes::FieldValue(*uevent, "PCI_SLOT_NAME", '=') : std::nullopt;
        // Kept as text, because the NVIDIA entries are matched to it by exact comparison.
        adapter.pciSlot = slot.value_or(entry);
        adapter.driver = uevent ? Probes::FieldValue(*uevent, "DRIVER", '=') : std::nullopt;
        adapter.vendorId = Number32(NumberFile(tree, device + "vendor"));
        adapter.deviceId = Number32(NumberFile(tree, device + "device"));
        const auto subsystemVendor = NumberFile(tree, device + "subsystem_vendor");
        const auto subsystemDevice = NumberFile(tree, device + "subsystem_device");
        if (subsystemVendor && subsystemDevice)
        {
            // The device goes in the upper half and the vendor in the lower: device 0x3755 with
            // vendor 0x1462 gives 0x37551462.
            adapter.subsysId = static_cast<uint32_t>((*subsystemDevice << 16) | *subsystemVendor);
        }
        adapter.revision = Number32(NumberFile(tree, device + "revision"));
        // Read at the first display controller, so a tree without one never opens pci.ids.
        if (!ids)
        {
            ids = ReadPciIds(tree);
        }
        NameAdapter(ids, adapter);
        // amdgpu states its memory; other drivers keep it to themselves.
        adapter.videoMemory = NumberFile(tree, device + "mem_info_vram_total");
        // A file that is absent gives none, which differs from 1 and from "suspended", so both
        // flags are then false.
        adapter.bootVga = NumberFile(tree, device + "boot_vga") == uint64_t(1);
        adapter.suspended = TextFile(tree, device + "power/runtime_status") == "suspended";
        adapter.cards = CardsOf(tree, device);
        adapters.push_back(std::move(adapter));
    }
    // Slots are compared as text; digits sort before letters, so 0000:09:00.0 comes before
    // 0000:0a:00.0.
    std::sort(adapters.begin(), adapters.end(),
              [](const DisplayAdapter& a, const DisplayAdapter& b)
              { return a.pciSlot < b.pciSlot; });
    return adapters;
}

// NVIDIA's own driver names each GPU and its bus location in /proc, with or without DRM; its
// management library knows the memory.
void AddNvidiaGpus(const SourceTree& tree, const std::string& nvmlPath,
                   std::vector<DisplayAdapter>& adapters)
{
    // Created by the first GPU that needs it and shared by the later ones; the library is released
    // when the function returns.
    std::unique_ptr<NvmlLibrary> nvml;
    for (const std::string& entry : tree.List(nvidiaDirectory))
    {
        const auto information = tree.Read(nvidiaDirectory + entry + "/information");
        const auto slot =
            information ? Probes::FieldValue(*information, "Bus Location", ':') : std::nullopt;
        // Without a slot there is nothing to match an adapter by or to ask NVML about.
        if (!slot)
        {
            continue;
        }
        auto adapter = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const DisplayAdapter& a) { return a.pciSlot == *slot; });
        if (adapter == adapters.end())
        {
            // Inserting may move the vector's storage, so the iterator is taken anew from the
            // result. The new entry stands after the sorted ones and lists no cards.
            adapter = adapters.insert(adapters.end(), DisplayAdapter());
            adapter->vendorId = nvidiaVendor;
            adapter->pciSlot = *slot;
        }
        // The driver's model name replaces the one found in pci.ids.
        if (auto model = Probes::FieldValue(*information, "Model", ':'))
        {
            adapter->name = std::move(model);
        }
        // Asking the driver would wake a GPU that sleeps: what /proc has is enough then.
        if (adapter->videoMemory || adapter->suspended || nvmlPath.empty())
        {
            continue;
        }
        if (!nvml)
        {
            nvml = std::make_unique<NvmlLibrary>(nvmlPath);
            // A library that failed stays in nvml, so the problem is logged once and later GPUs
            // get none from TotalMemory without another load.
            if (!nvml->Problem().empty())
            {
                // The sentence contains a path, so it is passed as an argument: a "%" in it must
                // not be read as a format.
                Detection::TestLog::Write(Log::LevelInfo, logCategory, "%s",
                                          nvml->Problem().c_str());
            }
        }
        adapter->videoMemory = nvml->TotalMemory(*slot);
    }
}

// A connector's directory is "card<N>-<connector name>"; its card is "card<N>".
bool SplitConnector(const std::string& entry, std::string& card, std::string& name)
{
    // "card0-HDMI-A-1" has its first dash at 5, where the digits end, and splits into "card0" and
    // "HDMI-A-1"; later dashes belong to the name. "card0" has no dash and "card-1" no number, so
    // both are refused.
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

std::string ModeText(uint32_t width, uint32_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

void AddMonitor(const Edid& edid, DisplayConnector& connector)
{
    connector.monitor = edid.monitorName;
    for (const EdidMode& mode : edid.modes)
    {
        connector.refreshModes.push_back(ModeText(mode.width, mode.height) + "@" +
                                         RefreshText(mode.millihertz) + "Hz");
    }
    if (edid.preferred)
    {
        connector.preferredRefresh = RefreshText(edid.preferred->millihertz);
        // The kernel's first mode, set before this call, wins; the EDID's preferred size only
        // fills a gap.
        if (!connector.preferredMode)
        {
            connector.preferredMode = ModeText(edid.preferred->width, edid.preferred->height);
        }
    }
    connector.widthMm = edid.widthMm;
    connector.heightMm = edid.heightMm;
}

DisplayConnector SurveyConnector(const SourceTree& tree, const std::string& entry,
                                 const std::string& card, std::string name,
                                 const std::vector<DisplayAdapter>& adapters)
{
    const std::string directory = drmDirectory + entry + "/";
    DisplayConnector connector;
    connector.name = std::move(name);
    for (size_t i = 0; i < adapters.size(); ++i)
    {
        const std::vector<std::string>& cards = adapters[i].cards;
        if (std::find(cards.begin(), cards.end(), card) != cards.end())
        {
            // An index into the report's adapters, so that list must keep its order from here on.
            // It stays unset when no adapter lists the card.
            connector.adapter = static_cast<uint32_t>(i);
        }
    }
    // Reading what the kernel keeps of a connector wakes no GPU; forcing a probe would.
    const auto status = TextFile(tree, directory + "status");
    // An empty file counts as no status, not as a status of its own.
    if (status && !status->empty())
    {
        connector.status = status;
    }
    // The kernel lists the preferred mode first, and a size again for each refresh rate.
    const std::string modesText = tree.Read(directory + "modes").value_or(std::string());
    for (std::string_view line : Probes::Lines(modesText))
    {
        const std::string mode(Probes::Trim(line));
        // Keeps the first of equal sizes and the kernel's order: 1920x1080, 1920x1080, 1280x720
        // becomes 1920x1080, 1280x720. The refresh rates come from the EDID instead.
        if (!mode.empty() && std::find(connector.modes.begin(), connector.modes.end(), mode) ==
                                 connector.modes.end())
        {
            connector.modes.push_back(mode);
        }
    }
    // Must precede AddMonitor, which looks whether a preferred mode is already set.
    if (!connector.modes.empty())
    {
        connector.preferredMode = connector.modes.front();
    }
    const auto edidData = tree.Read(directory + "edid");
    if (const auto edid = edidData ? ParseEdid(*edidData) : std::nullopt)
    {
        AddMonitor(*edid, connector);
    }
    return connector;
}

bool Connected(const DisplayConnector& connector)
{
    // The whole word is compared, so "disconnected", "unknown" and an unset status are all not
    // connected.
    return connector.status == "connected";
}

bool InternalPanel(const DisplayConnector& connector)
{
    // Only the start of the name counts: "eDP-1" is a panel, while "DP-1" is not.
    return std::any_of(std::begin(internalPanels), std::end(internalPanels),
                       [&](const char* prefix)
                       { return connector.name.compare(0, std::strlen(prefix), prefix) == 0; });
}

// Gives the index into report.connectors of the earliest match in listing order. The rule is asked
// only about connected outputs.
template <class Rule> std::optional<uint32_t> FirstConnected(const DisplayReport& report, Rule rule)
{
    for (size_t i = 0; i < report.connectors.size(); ++i)
    {
        if (Connected(report.connectors[i]) && rule(report.connectors[i]))
        {
            return static_cast<uint32_t>(i);
        }
    }
    return std::nullopt;
}

// A connected internal panel first; else the first connected output of the adapter the
// firmware booted on; else the first connected output.
std::optional<uint32_t> PrimaryConnector(const DisplayReport& report)
{
    // With HDMI-A-1 on the boot adapter and eDP-1 both connected, eDP-1 is chosen, whichever is
    // listed first.
    if (const auto panel = FirstConnected(report, InternalPanel))
    {
        return panel;
    }
    // The adapter is tested before it is used as an index, since a connector may belong to none.
    const auto onBootAdapter = [&](const DisplayConnector& c)
    { return c.adapter && report.adapters[*c.adapter].bootVga; };
    if (const auto boot = FirstConnected(report, onBootAdapter))
    {
        return boot;
    }
    return FirstConnected(report, [](const DisplayConnector&) { return true; });
}

} // namespace

void SurveyLinuxDisplay(const SourceTree& tree, const LinuxDisplaySources& sources,
                        Detection::IResultDatabase* db)
{
    DisplayReport report;
    report.adapters = FindAdapters(tree);
    AddNvidiaGpus(tree, sources.nvmlLibrary, report.adapters);
    report.AddVulkanDevices(sources.vulkanDevices);
    report.InferAdapterTypes();
    // The directory also lists the cards themselves and render nodes; SplitConnector lets only
    // connectors through.
    for (const std::string& entry : tree.List(drmDirectory))
    {
        std::string card;
        std::string name;
        if (SplitConnector(entry, card, name))
        {
            report.connectors.push_back(
                SurveyConnector(tree, entry, card, std::move(name), report.adapters));
        }
    }
    report.primaryConnector = PrimaryConnector(report);
    report.Write(db);
}

} // namespace Display

/*
 * Walks the Win32 display devices in two passes. The first drops mirroring drivers, groups the
 * outputs by the registry key they share and adds one adapter to the report for each distinct key.
 * The second turns each kept output into a connector that names its adapter by index. That index
 * is a position in a local list of keys, so it fits the report's adapters only when they start out
 * empty.
 */
#include "plugins/display/win32/DisplayDeviceSurvey.h"

#include "plugins/display/PciHardwareId.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Display
{

namespace
{

// The device is a copy, because the enumeration fills one structure again and again, and the
// second pass needs them all.
struct Output
{
    DISPLAY_DEVICEA device;
    int adapter;
};

// "\Registry\Machine\System\...\Video\{GUID}\0001" is output 1 of adapter {GUID}.
std::string AdapterKeyOf(const char* deviceKey)
{
    // Without a backslash the search yields npos and the whole key stays, so devices with an empty
    // key share one adapter.
    const std::string key(deviceKey);
    return key.substr(0, key.find_last_of('\\'));
}

// The registry key of a device key, below HKEY_LOCAL_MACHINE.
std::string MachineSubkey(const char* deviceKey)
{
    const std::string prefix = "\\Registry\\Machine\\";
    const std::string key(deviceKey);
    // "\Registry\Machine\System\Video" becomes "System\Video"; a key without the prefix passes
    // unchanged.
    return key.compare(0, prefix.size(), prefix) == 0 ? key.substr(prefix.size()) : key;
}

// What the driver states of the adapter's memory: 64 bits since Windows 10, 32 before.
std::optional<uint64_t> AdapterMemory(HKEY key)
{
    uint64_t memory = 0;
    DWORD size = sizeof(memory);
    // The 64-bit value goes first, since 32 bits cannot express 4 GiB or more.
    if (RegGetValueA(key, nullptr, "HardwareInformation.qwMemorySize", RRF_RT_REG_QWORD, nullptr,
                     &memory, &size) == ERROR_SUCCESS)
    {
        return memory;
    }
    DWORD memory32 = 0;
    // The call above may have changed the size, which must again state the room of the buffer.
    size = sizeof(memory32);
    if (RegGetValueA(key, nullptr, "HardwareInformation.MemorySize",
                     RRF_RT_REG_DWORD | RRF_RT_REG_BINARY, nullptr, &memory32,
                     &size) == ERROR_SUCCESS &&
        size == sizeof(memory32))
    {
        // The size was checked because a binary value may hold fewer than four bytes, which would
        // fill only part of the number.
        return memory32;
    }
    return std::nullopt;
}

void SurveyAdapterRegistry(const char* deviceKey, DisplayAdapter& adapter)
{
    // A key that does not open leaves the memory and the driver as they were; the adapter is still
    // reported.
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, MachineSubkey(deviceKey).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
    {
        return;
    }
    adapter.videoMemory = AdapterMemory(key);
    char text[256];
    // A description that does not fit the buffer makes the call fail, and the driver stays unset
    // rather than cut.
    DWORD size = sizeof(text);
    if (RegGetValueA(key, nullptr, "DriverDesc", RRF_RT_REG_SZ, nullptr, text, &size) ==
        ERROR_SUCCESS)
    {
        adapter.driver = std::string(text);
    }
    RegCloseKey(key);
}

DisplayAdapter SurveyAdapter(const DISPLAY_DEVICEA& device)
{
    DisplayAdapter adapter;
    // Without PCI ids in the device id both fields stay unset, and the adapter can then be matched
    // only through its outputs.
    if (const auto id = ParsePciHardwareId(device.DeviceID))
    {
        adapter.vendorId = id->vendor;
        adapter.deviceId = id->device;
    }
    if (device.DeviceString[0] != '\0')
    {
        adapter.name = std::string(device.DeviceString);
    }
    SurveyAdapterRegistry(device.DeviceKey, adapter);
    return adapter;
}

std::string ModeText(const DEVMODEA& mode)
{
    return std::to_string(mode.dmPelsWidth) + "x" + std::to_string(mode.dmPelsHeight);
}

// 0 and 1 stand for the hardware's default rate, which Windows does not name.
bool HasRefreshRate(const DEVMODEA& mode)
{
    return (mode.dmFields & DM_DISPLAYFREQUENCY) != 0 && mode.dmDisplayFrequency > 1;
}

std::string RefreshModeText(const DEVMODEA& mode)
{
    return ModeText(mode) + "@" + std::to_string(mode.dmDisplayFrequency) + "Hz";
}

template <class Item> void AddOnce(std::vector<Item>& items, const Item& item)
{
    // A linear search keeps the modes in the order in which they were first listed.
    if (std::find(items.begin(), items.end(), item) == items.end())
    {
        items.push_back(item);
    }
}

DisplayConnector SurveyOutput(const Output& output)
{
    const DISPLAY_DEVICEA& device = output.device;
    DisplayConnector connector;
    connector.name = device.DeviceName;
    connector.adapter = static_cast<uint32_t>(output.adapter);
    // The monitor is the output's own display device.
    DISPLAY_DEVICEA monitor = {};
    monitor.cb = sizeof(monitor);
    // Given an output's name instead of null, the same function lists the monitors on that output;
    // 0 asks for the first.
    const bool hasMonitor = EnumDisplayDevicesA(device.DeviceName, 0, &monitor, 0) != FALSE;
    const bool attached = (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0;
    // Either sign is enough: an output on the desktop counts as connected even if no monitor
    // device is listed for it.
    connector.status = std::string(hasMonitor || attached ? "connected" : "disconnected");
    if (hasMonitor && monitor.DeviceString[0] != '\0')
    {
        connector.monitor = std::string(monitor.DeviceString);
    }
    // A size again for each colour depth and refresh rate.
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    // 1920x1080 listed at 60 and at 144 Hz gives one entry in modes and two in refreshModes.
    for (DWORD i = 0; EnumDisplaySettingsA(device.DeviceName, i, &mode); ++i)
    {
        AddOnce(connector.modes, ModeText(mode));
        if (HasRefreshRate(mode))
        {
            AddOnce(connector.refreshModes, RefreshModeText(mode));
        }
    }
    // The mode the system keeps for this output.
    if (EnumDisplaySettingsA(device.DeviceName, ENUM_REGISTRY_SETTINGS, &mode) &&
        mode.dmPelsWidth != 0)
    {
        // Reached only with a width other than zero, so an empty stored mode never becomes "0x0".
        connector.preferredMode = ModeText(mode);
        if (HasRefreshRate(mode))
        {
            // The bare number, such as "60", not the "1920x1080@60Hz" form of refreshModes.
            connector.preferredRefresh = std::to_string(mode.dmDisplayFrequency);
        }
    }
    // The mode it shows now, and where it sits on the desktop.
    if (attached && EnumDisplaySettingsA(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmPelsWidth != 0)
    {
        connector.currentMode = HasRefreshRate(mode) ? RefreshModeText(mode) : ModeText(mode);
        if ((mode.dmFields & DM_POSITION) != 0)
        {
            // The plus signs are separators and a negative place keeps its own sign: 1920x1080 to
            // the left of the primary output gives "1920x1080+-1920+0".
            connector.desktop = ModeText(mode) + "+" + std::to_string(mode.dmPosition.x) + "+" +
                                std::to_string(mode.dmPosition.y);
        }
    }
    return connector;
}

} // namespace

void SurveyDisplayDevices(DisplayReport& report)
{
    std::vector<std::string> adapterKeys;
    std::vector<Output> outputs;
    DISPLAY_DEVICEA device = {};
    // The structure's size must be set before the call, which uses it to tell which version it is
    // given.
    device.cb = sizeof(device);
    for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &device, 0); ++i)
    {
        // Mirroring drivers (remote desktop, screen capture) drive no monitor.
        if ((device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) != 0)
        {
            continue;
        }
        const std::string key = AdapterKeyOf(device.DeviceKey);
        auto adapter = std::find(adapterKeys.begin(), adapterKeys.end(), key);
        // Outputs {GUID}\0000 and {GUID}\0001 both yield {GUID}: the first adds the adapter, the
        // second finds it. The adapter is thus described by its first output alone.
        if (adapter == adapterKeys.end())
        {
            report.adapters.push_back(SurveyAdapter(device));
            // The insertion may move the list's storage, so the iterator it returns replaces the
            // old one before the index is computed below.
            adapter = adapterKeys.insert(adapterKeys.end(), key);
        }
        outputs.push_back({device, static_cast<int>(adapter - adapterKeys.begin())});
    }
    for (const Output& output : outputs)
    {
        if ((output.device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0)
        {
            // Taken before the connector is added, so the count is the index it is about to get.
            report.primaryConnector = static_cast<uint32_t>(report.connectors.size());
        }
        report.connectors.push_back(SurveyOutput(output));
    }
}

} // namespace Display

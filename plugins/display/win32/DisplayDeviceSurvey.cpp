#include "plugins/display/win32/DisplayDeviceSurvey.h"

#include "plugins/common/ResultKeys.h"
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

using Detection::IResultDatabase;

struct Output
{
    DISPLAY_DEVICEA device;
    int adapter;
};

// "\Registry\Machine\System\...\Video\{GUID}\0001" is output 1 of adapter {GUID}.
std::string AdapterKeyOf(const char* deviceKey)
{
    const std::string key(deviceKey);
    return key.substr(0, key.find_last_of('\\'));
}

// The registry key of a device key, below HKEY_LOCAL_MACHINE.
std::string MachineSubkey(const char* deviceKey)
{
    const std::string prefix = "\\Registry\\Machine\\";
    const std::string key(deviceKey);
    return key.compare(0, prefix.size(), prefix) == 0 ? key.substr(prefix.size()) : key;
}

// What the driver states of the adapter's memory: 64 bits since Windows 10, 32 before.
std::optional<uint64_t> AdapterMemory(HKEY key)
{
    uint64_t memory = 0;
    DWORD size = sizeof(memory);
    if (RegGetValueA(key, nullptr, "HardwareInformation.qwMemorySize", RRF_RT_REG_QWORD, nullptr,
                     &memory, &size) == ERROR_SUCCESS)
    {
        return memory;
    }
    DWORD memory32 = 0;
    size = sizeof(memory32);
    if (RegGetValueA(key, nullptr, "HardwareInformation.MemorySize",
                     RRF_RT_REG_DWORD | RRF_RT_REG_BINARY, nullptr, &memory32,
                     &size) == ERROR_SUCCESS &&
        size == sizeof(memory32))
    {
        return memory32;
    }
    return std::nullopt;
}

void SurveyAdapterRegistry(const char* deviceKey, int index, IResultDatabase* db)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, MachineSubkey(deviceKey).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
    {
        return;
    }
    if (const auto memory = AdapterMemory(key))
    {
        db->AddUInt64(ResultKeys::AdapterVideoMemory, *memory, index);
    }
    char text[256];
    DWORD size = sizeof(text);
    if (RegGetValueA(key, nullptr, "DriverDesc", RRF_RT_REG_SZ, nullptr, text, &size) ==
        ERROR_SUCCESS)
    {
        db->AddString(ResultKeys::AdapterDriver, text, index);
    }
    RegCloseKey(key);
}

void SurveyAdapter(const DISPLAY_DEVICEA& device, int index, IResultDatabase* db)
{
    if (const auto id = ParsePciHardwareId(device.DeviceID))
    {
        db->AddULong(ResultKeys::AdapterVendorId, id->vendor, index);
        db->AddULong(ResultKeys::AdapterDeviceId, id->device, index);
    }
    if (device.DeviceString[0] != '\0')
    {
        db->AddString(ResultKeys::AdapterName, device.DeviceString, index);
    }
    SurveyAdapterRegistry(device.DeviceKey, index, db);
}

std::string ModeText(const DEVMODEA& mode)
{
    return std::to_string(mode.dmPelsWidth) + "x" + std::to_string(mode.dmPelsHeight);
}

void SurveyOutput(const Output& output, int index, IResultDatabase* db)
{
    const DISPLAY_DEVICEA& device = output.device;
    db->AddString(ResultKeys::ConnectorName, device.DeviceName, index);
    db->AddULong(ResultKeys::ConnectorAdapter, static_cast<uint32_t>(output.adapter), index);
    // The monitor is the output's own display device.
    DISPLAY_DEVICEA monitor = {};
    monitor.cb = sizeof(monitor);
    const bool hasMonitor = EnumDisplayDevicesA(device.DeviceName, 0, &monitor, 0) != FALSE;
    const bool attached = (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0;
    db->AddString(ResultKeys::ConnectorStatus,
                  hasMonitor || attached ? ResultKeys::StatusConnected
                                         : ResultKeys::StatusDisconnected,
                  index);
    if (hasMonitor && monitor.DeviceString[0] != '\0')
    {
        db->AddString(ResultKeys::ConnectorMonitor, monitor.DeviceString, index);
    }
    // A size again for each colour depth and refresh rate.
    std::vector<std::string> modes;
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    for (DWORD i = 0; EnumDisplaySettingsA(device.DeviceName, i, &mode); ++i)
    {
        const std::string text = ModeText(mode);
        if (std::find(modes.begin(), modes.end(), text) == modes.end())
        {
            modes.push_back(text);
            db->AddString(ResultKeys::ConnectorMode, text.c_str(), index);
        }
    }
    // The mode the system keeps for this output.
    if (EnumDisplaySettingsA(device.DeviceName, ENUM_REGISTRY_SETTINGS, &mode) &&
        mode.dmPelsWidth != 0)
    {
        db->AddString(ResultKeys::ConnectorPreferredMode, ModeText(mode).c_str(), index);
    }
}

} // namespace

void SurveyDisplayDevices(IResultDatabase* db)
{
    std::vector<std::string> adapterKeys;
    std::vector<Output> outputs;
    DISPLAY_DEVICEA device = {};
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
        if (adapter == adapterKeys.end())
        {
            SurveyAdapter(device, static_cast<int>(adapterKeys.size()), db);
            adapter = adapterKeys.insert(adapterKeys.end(), key);
        }
        outputs.push_back({device, static_cast<int>(adapter - adapterKeys.begin())});
    }
    db->AddULong(ResultKeys::DisplayNumAdapters, static_cast<uint32_t>(adapterKeys.size()));
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        SurveyOutput(outputs[i], static_cast<int>(i), db);
    }
    db->AddULong(ResultKeys::DisplayNumConnectors, static_cast<uint32_t>(outputs.size()));
}

} // namespace Display

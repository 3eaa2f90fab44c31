/*
 * Merges the devices Vulkan reports into the adapters other sources found, fills in missing types
 * and writes the result to the database. Vulkan's devices should be added before the types are
 * inferred, because they can bring new adapters and the memory figures the inference reads;
 * writing comes last. An adapter's position in the vector is its index in the database and the
 * number a connector refers to it by, so adapters are only appended here, never reordered.
 */
#include "plugins/display/DisplayReport.h"

#include "plugins/common/AdapterMatch.h"
#include "plugins/common/ResultKeys.h"
#include "plugins/display/AdapterType.h"

namespace Display
{

namespace
{

using Detection::IResultDatabase;

// Only an unset value is skipped: a set but empty string is still written. The two number writers
// below likewise write a set 0.
void WriteText(IResultDatabase* db, const char* key, const std::optional<std::string>& value,
               int index)
{
    if (value)
    {
        db->AddString(key, value->c_str(), index);
    }
}

void WriteNumber(IResultDatabase* db, const char* key, const std::optional<uint32_t>& value,
                 int index)
{
    if (value)
    {
        db->AddULong(key, *value, index);
    }
}

// Memory sizes need 64 bits, since a 32-bit byte count ends just below 4 GiB.
void WriteMemory(IResultDatabase* db, const char* key, const std::optional<uint64_t>& value,
                 int index)
{
    if (value)
    {
        db->AddUInt64(key, *value, index);
    }
}

void WriteAdapter(IResultDatabase* db, const DisplayAdapter& adapter, int i)
{
    WriteNumber(db, ResultKeys::AdapterVendorId, adapter.vendorId, i);
    WriteNumber(db, ResultKeys::AdapterDeviceId, adapter.deviceId, i);
    WriteNumber(db, ResultKeys::AdapterSubsysId, adapter.subsysId, i);
    WriteNumber(db, ResultKeys::AdapterRevision, adapter.revision, i);
    WriteText(db, ResultKeys::AdapterVendor, adapter.vendor, i);
    WriteText(db, ResultKeys::AdapterName, adapter.name, i);
    WriteText(db, ResultKeys::AdapterDriver, adapter.driver, i);
    WriteText(db, ResultKeys::AdapterType, adapter.type, i);
    WriteMemory(db, ResultKeys::AdapterVideoMemory, adapter.videoMemory, i);
    WriteMemory(db, ResultKeys::AdapterSharedMemory, adapter.sharedMemory, i);
    WriteMemory(db, ResultKeys::AdapterDedicatedSystemMemory, adapter.dedicatedSystemMemory, i);
    // Written only when true, so a missing key stands for false.
    if (adapter.memoryCapped)
    {
        db->AddULong(ResultKeys::AdapterMemoryCapped, 1, i);
    }
    WriteText(db, ResultKeys::AdapterVulkanApiVersion, adapter.vulkanApiVersion, i);
    WriteText(db, ResultKeys::AdapterVulkanDriverName, adapter.vulkanDriverName, i);
    WriteText(db, ResultKeys::AdapterVulkanDriverVersion, adapter.vulkanDriverVersion, i);
}

void WriteConnector(IResultDatabase* db, const DisplayConnector& connector, int i)
{
    db->AddString(ResultKeys::ConnectorName, connector.name.c_str(), i);
    // The value is a position in adapters, the same number Write passes to WriteAdapter as the
    // index.
    WriteNumber(db, ResultKeys::ConnectorAdapter, connector.adapter, i);
    WriteText(db, ResultKeys::ConnectorStatus, connector.status, i);
    // The modes share one key and the connector's index: the index tells the connector, not the
    // mode.
    for (const std::string& mode : connector.modes)
    {
        db->AddString(ResultKeys::ConnectorMode, mode.c_str(), i);
    }
    for (const std::string& mode : connector.refreshModes)
    {
        db->AddString(ResultKeys::ConnectorRefreshMode, mode.c_str(), i);
    }
    WriteText(db, ResultKeys::ConnectorPreferredMode, connector.preferredMode, i);
    WriteText(db, ResultKeys::ConnectorPreferredRefresh, connector.preferredRefresh, i);
    WriteText(db, ResultKeys::ConnectorCurrentMode, connector.currentMode, i);
    WriteText(db, ResultKeys::ConnectorDesktop, connector.desktop, i);
    WriteText(db, ResultKeys::ConnectorMonitor, connector.monitor, i);
    WriteNumber(db, ResultKeys::ConnectorWidthMm, connector.widthMm, i);
    WriteNumber(db, ResultKeys::ConnectorHeightMm, connector.heightMm, i);
}

} // namespace

// Returns a pointer into adapters, or null when nothing matches. It is valid only until an adapter
// is appended, which may move the vector's storage.
DisplayAdapter* DisplayReport::AdapterOf(const VulkanDevice& device)
{
    // Built anew for each device, because the previous one may have appended an adapter or set
    // seenByVulkan. Candidates keep the order of adapters, so the index found serves for both.
    std::vector<Probes::AdapterMatch::Candidate> candidates;
    for (const DisplayAdapter& adapter : adapters)
    {
        candidates.push_back(
            {adapter.vendorId, adapter.deviceId, adapter.pciSlot, adapter.seenByVulkan});
    }
    const std::optional<size_t> index =
        Probes::AdapterMatch::Find(candidates, {device.vendorId, device.deviceId, device.pciSlot});
    return index ? &adapters[*index] : nullptr;
}

void DisplayReport::AddVulkanDevices(const std::vector<VulkanDevice>& devices)
{
    for (const VulkanDevice& device : devices)
    {
        DisplayAdapter* adapter = AdapterOf(device);
        if (adapter == nullptr)
        {
            // A new adapter starts with seenByVulkan false and runs through the same filling below
            // as a matched one. The pointer is looked up again for the next device, so a later
            // append cannot leave it dangling in use.
            adapter = &adapters.emplace_back();
            adapter->vendorId = device.vendorId;
            adapter->deviceId = device.deviceId;
            // An unknown address becomes the empty string, which is how pciSlot says "not known".
            adapter->pciSlot = device.pciSlot.value_or(std::string());
        }
        else if (adapter->seenByVulkan)
        {
            continue; // a second driver for the same device: the first one told already
        }
        // Must be set before the next device is looked up: the flag is part of each candidate, and
        // it makes the check above skip a second device on this adapter.
        adapter->seenByVulkan = true;
        adapter->name = device.name;
        // A device without a type leaves the one an earlier source gave.
        if (device.type)
        {
            adapter->type = device.type;
        }
        // An earlier figure stays: an adapter already listed with 8 GiB keeps it whatever Vulkan
        // reports.
        if (!adapter->videoMemory)
        {
            adapter->videoMemory = device.deviceLocalMemory;
        }
        if (!adapter->sharedMemory)
        {
            adapter->sharedMemory = device.hostMemory;
        }
        adapter->vulkanApiVersion = device.apiVersion;
        adapter->vulkanDriverName = device.driverName;
        adapter->vulkanDriverVersion = device.driverVersion;
    }
}

void DisplayReport::InferAdapterTypes()
{
    for (DisplayAdapter& adapter : adapters)
    {
        if (!adapter.type)
        {
            // The rule may find none as well; the type then stays unset and its key is not
            // written.
            adapter.type = InferAdapterType(adapter);
        }
    }
}

void DisplayReport::Write(IResultDatabase* db) const
{
    for (size_t i = 0; i < adapters.size(); ++i)
    {
        WriteAdapter(db, adapters[i], static_cast<int>(i));
    }
    // The counts are written even when they are 0, unlike the optional fields.
    db->AddULong(ResultKeys::DisplayNumAdapters, static_cast<uint32_t>(adapters.size()));
    for (size_t i = 0; i < connectors.size(); ++i)
    {
        WriteConnector(db, connectors[i], static_cast<int>(i));
    }
    db->AddULong(ResultKeys::DisplayNumConnectors, static_cast<uint32_t>(connectors.size()));
    // An unset primary connector writes no key rather than a misleading 0.
    if (primaryConnector)
    {
        db->AddULong(ResultKeys::DisplayPrimaryConnector, *primaryConnector);
    }
}

} // namespace Display

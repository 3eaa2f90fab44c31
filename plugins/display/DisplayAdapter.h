#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Display
{

// One display adapter as the sources found it. Every field is written under the same key
// whichever source filled it; an empty field is left out.
struct DisplayAdapter
{
    std::optional<uint32_t> vendorId;
    std::optional<uint32_t> deviceId;
    std::optional<uint32_t> subsysId; // subsystem device in the high half, its vendor in the low
    std::optional<uint32_t> revision;
    std::optional<std::string> vendor;
    std::optional<std::string> name;
    std::optional<std::string> driver;
    std::optional<std::string> type;               // "integrated", "discrete", "virtual" or "cpu"
    std::optional<uint64_t> videoMemory;           // the adapter's own memory
    std::optional<uint64_t> sharedMemory;          // system memory it uses besides
    std::optional<uint64_t> dedicatedSystemMemory; // system memory set aside for it alone
    bool memoryCapped = false;                     // a memory figure reached us cut to 32 bits
    std::optional<std::string> vulkanApiVersion;
    std::optional<std::string> vulkanDriverName;
    std::optional<std::string> vulkanDriverVersion;

    // Not written: how the sources find the adapter again.
    std::string pciSlot;            // "0000:01:00.0"; empty when not known
    std::vector<std::string> cards; // its DRM cards, "card0"
    bool bootVga = false;           // the firmware's console ran on it
    bool suspended = false;         // runtime-suspended: asking its driver would wake it
    bool seenByVulkan = false;
};

} // namespace Display

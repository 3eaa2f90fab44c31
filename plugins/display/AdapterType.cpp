/*
 * Infers an adapter's type from its vendor id, tested in turn, with the PCI slot and the adapter's
 * own memory settling the vendors that make both kinds.
 */
#include "plugins/display/AdapterType.h"

#include <algorithm>

namespace Display
{

namespace
{

const uint32_t nvidia = 0x10de;
const uint32_t intel = 0x8086;
const uint32_t amd = 0x1002;
const uint32_t virtualVendors[] = {0x1af4, 0x1b36, 0x1234, 0x15ad, 0x80ee};
const uint64_t carveOutLimit = uint64_t(2) << 30;

// "0000:00:02.0" is on bus 0.
bool OnBusZero(const std::string& slot)
{
    // In "0000:00:02.0" the first colon is at 4, so "00:" is compared from 5. An empty slot gives
    // false.
    const size_t colon = slot.find(':');
    return colon != std::string::npos && slot.compare(colon + 1, 3, "00:") == 0;
}

} // namespace

std::optional<std::string> InferAdapterType(const DisplayAdapter& adapter)
{
    if (!adapter.vendorId)
    {
        return std::nullopt;
    }
    const uint32_t vendor = *adapter.vendorId;
    if (std::find(std::begin(virtualVendors), std::end(virtualVendors), vendor) !=
        std::end(virtualVendors))
    {
        return std::string("virtual");
    }
    if (vendor == nvidia)
    {
        return std::string("discrete");
    }
    // A missing figure does not count as small; exactly 2 GiB does.
    const bool smallMemory = adapter.videoMemory && *adapter.videoMemory <= carveOutLimit;
    if (vendor == intel)
    {
        return std::string(OnBusZero(adapter.pciSlot) || smallMemory ? "integrated" : "discrete");
    }
    // Without a memory figure AMD falls through to none.
    if (vendor == amd && adapter.videoMemory)
    {
        return std::string(smallMemory ? "integrated" : "discrete");
    }
    return std::nullopt;
}

} // namespace Display

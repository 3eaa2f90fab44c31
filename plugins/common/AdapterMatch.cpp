/*
 * Matches in one pass: an equal PCI address returns at once, while equal ids are only remembered,
 * as a later adapter may have the address.
 */
#include "plugins/common/AdapterMatch.h"

namespace Probes
{

std::optional<size_t> AdapterMatch::Find(const std::vector<Candidate>& adapters,
                                         const Device& device)
{
    std::optional<size_t> sameIds;
    for (size_t i = 0; i < adapters.size(); ++i)
    {
        const Candidate& adapter = adapters[i];
        if (device.pciSlot && adapter.pciSlot == *device.pciSlot)
        {
            return i;
        }
        const bool same =
            adapter.vendorId == device.vendorId && adapter.deviceId == device.deviceId;
        // With taken flags 1, 0, 0 among equal ids, index 0 gives way to 1, which then stays.
        if (same && (!sameIds || (adapters[*sameIds].taken && !adapter.taken)))
        {
            sameIds = i;
        }
    }
    return sameIds;
}

} // namespace Probes

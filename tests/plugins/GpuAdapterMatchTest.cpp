// Which display adapter each measured Vulkan device is credited to.

#include "plugins/perf/GpuAdapterMatch.h"
#include "plugins/common/ResultKeys.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

struct Ids
{
    uint32_t vendorId;
    uint32_t deviceId;
};

struct Device
{
    Ids ids;
    const char* pciSlot; // nullptr: the driver tells none
};

const Ids IrisXe = {0x8086, 0xa7a0};
const Ids Rtx4060Laptop = {0x10de, 0x28e0};
const Ids Rtx4090 = {0x10de, 0x2684};
// The vendor id 0x10005 does not fit in 16 bits, so ids have to be carried in 32 bits all the way
// through.
const Ids Lavapipe = {0x10005, 0};

// Ids decide first, and identical cards are told apart by PCI slot: the lower slot goes to the
// lower adapter index. Without slots the two lists are paired in order. Devices sharing a slot
// share an adapter, so slots 02, 01, 01 on two equal cards give {1, 0, 0}.
TEST(GpuAdapterMatchTest, EachDeviceIsTheAdapterWithItsIds)
{
    const std::optional<uint32_t> none;
    const struct
    {
        const char* machine;
        std::vector<Ids> adapters;   // as the display probe lists them
        std::vector<Device> devices; // as the Vulkan loader lists them
        // One entry per device in the loader's order, holding an index into `adapters` or none. In
        // the first case device 0 is the RTX 4060, which is adapters[1], hence {1, 0}.
        std::vector<std::optional<uint32_t>> expected;
    } cases[] = {
        {"hybrid laptop, the loader lists the discrete GPU first",
         {IrisXe, Rtx4060Laptop},
         {{Rtx4060Laptop, "0000:01:00.0"}, {IrisXe, "0000:00:02.0"}},
         {1, 0}},
        {"two identical cards, listed by the loader against their PCI order",
         {Rtx4090, Rtx4090},
         {{Rtx4090, "0000:02:00.0"}, {Rtx4090, "0000:01:00.0"}},
         {1, 0}},
        {"two identical cards without PCI addresses: both lists in their order",
         {Rtx4090, Rtx4090},
         {{Rtx4090, nullptr}, {Rtx4090, nullptr}},
         {0, 1}},
        {"one card through two drivers, beside an identical card",
         {Rtx4090, Rtx4090},
         {{Rtx4090, "0000:02:00.0"}, {Rtx4090, "0000:01:00.0"}, {Rtx4090, "0000:01:00.0"}},
         {1, 0, 0}},
        {"a device the display probe did not list",
         {IrisXe},
         {{Rtx4060Laptop, "0000:01:00.0"}, {IrisXe, "0000:00:02.0"}},
         {none, 0}},
        {"lavapipe is the display probe's renderer on the processor",
         {IrisXe, Lavapipe},
         {{IrisXe, "0000:00:02.0"}, {Lavapipe, nullptr}},
         {0, 1}},
        {"lavapipe where the display probe listed no renderer on the processor",
         {IrisXe},
         {{Lavapipe, nullptr}, {IrisXe, "0000:00:02.0"}},
         {none, 0}},
        {"no display adapters at all", {}, {{IrisXe, "0000:00:02.0"}}, {none}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.machine);
        Detection::ResultDatabase results;
        // The adapter side gets a count and ids but no PCI slot, so the order of identical
        // adapters is all that can be set against the devices' slots.
        results.AddULong(ResultKeys::DisplayNumAdapters, uint32_t(c.adapters.size()));
        for (int i = 0; i < int(c.adapters.size()); ++i)
        {
            results.AddULong(ResultKeys::AdapterVendorId, c.adapters[size_t(i)].vendorId, i);
            results.AddULong(ResultKeys::AdapterDeviceId, c.adapters[size_t(i)].deviceId, i);
        }
        std::vector<Perf::GpuFigures> gpus;
        for (const Device& device : c.devices)
        {
            Perf::GpuFigures& gpu = gpus.emplace_back();
            gpu.vendorId = device.ids.vendorId;
            gpu.deviceId = device.ids.deviceId;
            // A null slot leaves gpu.pciSlot as constructed. Building a std::string from a null
            // pointer would be undefined behaviour.
            if (device.pciSlot != nullptr)
            {
                gpu.pciSlot = std::string(device.pciSlot);
            }
        }
        // Assign fills in `adapter` on the elements of `gpus` in place, so the answers are read
        // back from the same vector.
        Perf::GpuAdapterMatch::Assign(results, gpus);
        std::vector<std::optional<uint32_t>> found;
        for (const Perf::GpuFigures& gpu : gpus)
        {
            found.push_back(gpu.adapter);
        }
        // Comparing whole vectors also checks their length and order, so a dropped or reordered
        // device fails as well.
        EXPECT_EQ(c.expected, found);
    }
}

} // namespace

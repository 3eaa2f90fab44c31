// Vulkan devices: their versions as each vendor packs them, how they join the adapters the
// files show, and a loader that is not there.

#include "plugins/common/SourceTree.h"
#include "plugins/display/LinuxDisplaySurvey.h"
#include "plugins/display/VulkanSurvey.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Display;

// The same 32 bits are cut up differently by vendor and, for 0x8086, by system as well. Vendor
// 0x10de uses fields of 10, 8, 8 and 6 bits. Vendor 0x8086 on Windows uses the low 14 bits and
// what is above them, so (101 << 14) | 4032 reads "101.4032". The other rows use Vulkan's own
// layout, with the minor number from bit 12 and the major from bit 22.
TEST(VulkanTest, VersionsDecodeAsEachVendorPacksThem)
{
    struct Case
    {
        uint32_t vendor;
        uint32_t version;
        DriverSystem system;
        const char* text;
    };
    const Case cases[] = {
        {0x10de, (535u << 22) | (113u << 14) | (1u << 6) | 3u, DriverSystem::Linux, "535.113.1.3"},
        {0x10de, (552u << 22) | (44u << 14), DriverSystem::Windows, "552.44.0.0"},
        {0x8086, (101u << 14) | 4032u, DriverSystem::Windows, "101.4032"},
        {0x8086, (23u << 22) | (1u << 12) | 2u, DriverSystem::Linux, "23.1.2"},
        {0x1002, (2u << 22) | (0u << 12) | 279u, DriverSystem::Windows, "2.0.279"},
        {0x10005, 1u, DriverSystem::Linux, "0.0.1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, VulkanDriverVersionText(c.vendor, c.version, c.system)) << c.text;
    }
    // The variant in the top three bits is no part of the version people read.
    EXPECT_EQ("1.3.230", VulkanApiVersionText((1u << 22) | (3u << 12) | 230u));
    // All three variant bits are set here. Left in, a plain shift by 22 would give 7 * 128 + 1 =
    // 897 as the major number instead of 1.
    EXPECT_EQ("1.2.0", VulkanApiVersionText((7u << 29) | (1u << 22) | (2u << 12)));
}

// Makes a device whose versions and memory sizes are fixed, so that devices differ just by the
// arguments. A slot of nullopt is a device that does not tell its PCI address.
VulkanDevice Device(const char* name, uint32_t vendor, uint32_t device, const char* type,
                    const char* driver, std::optional<std::string> slot)
{
    VulkanDevice d;
    d.name = name;
    d.vendorId = vendor;
    d.deviceId = device;
    d.type = std::string(type);
    d.apiVersion = "1.3.260";
    d.driverName = std::string(driver);
    d.driverVersion = "1.0.0";
    // The cast comes before the shift because 4 << 30 does not fit a 32-bit int.
    d.deviceLocalMemory = uint64_t(4) << 30;
    d.hostMemory = uint64_t(8) << 30;
    d.pciSlot = std::move(slot);
    return d;
}

std::string Value(Detection::ResultDatabase& db, const char* key, int index)
{
    return db.GetCount(key, index) > 0 ? db.GetString(key, 0, index).c_str() : "<none>";
}

// Four devices must end as three adapters. The first two join adapters 0 and 1, the third has the
// ids of the second (0x10de, 0x25a2) and adds none, and the last matches nothing in the files and
// becomes adapter 2.
TEST(VulkanTest, DevicesJoinTheAdaptersTheFilesShow)
{
    LinuxDisplaySources sources;
    // On the hybrid laptop: Intel tells its PCI address, NVIDIA only its ids, a second driver
    // lists NVIDIA's GPU again, and a software renderer runs on the processor.
    sources.vulkanDevices = {
        Device("Intel(R) Graphics (RPL-P)", 0x8086, 0xa7a0, "integrated",
               "Intel open-source Mesa driver", "0000:00:02.0"),
        Device("NVIDIA GeForce RTX 3050 Laptop GPU", 0x10de, 0x25a2, "discrete", "NVIDIA",
               std::nullopt),
        Device("NVK GA107", 0x10de, 0x25a2, "discrete", "NVK", std::nullopt),
        Device("llvmpipe (LLVM 15.0.6, 256 bits)", 0x10005, 0, "cpu", "llvmpipe", std::nullopt),
    };
    Detection::ResultDatabase db;
    SurveyLinuxDisplay(Probes::SourceTree(PROBE_FIXTURES "hybridlaptop/"), sources, &db);

    EXPECT_EQ(3u, db.GetULong("display/numadapters", 0));
    EXPECT_EQ("Intel(R) Graphics (RPL-P)", Value(db, "display/adapter/%d/name", 0));
    EXPECT_EQ("Intel open-source Mesa driver",
              Value(db, "display/adapter/%d/vulkan/drivername", 0));
    // The first of two devices with equal ids wins: "NVK" must not replace "NVIDIA".
    EXPECT_EQ("NVIDIA", Value(db, "display/adapter/%d/vulkan/drivername", 1));
    EXPECT_EQ("nvidia", Value(db, "display/adapter/%d/driver", 1));
    EXPECT_EQ(std::to_string(uint64_t(4) << 30), Value(db, "display/adapter/%d/videomemory", 1));
    EXPECT_EQ(std::to_string(uint64_t(8) << 30), Value(db, "display/adapter/%d/sharedmemory", 1));
    EXPECT_EQ("llvmpipe (LLVM 15.0.6, 256 bits)", Value(db, "display/adapter/%d/name", 2));
    EXPECT_EQ("cpu", Value(db, "display/adapter/%d/type", 2));
    // 65541 is 0x10005 in decimal, a vendor number too large for the 16 bits of a PCI id.
    EXPECT_EQ("65541", Value(db, "display/adapter/%d/vendorid", 2));
    EXPECT_EQ("1.3.260", Value(db, "display/adapter/%d/vulkan/apiversion", 2));
}

TEST(VulkanTest, AMissingLoaderListsNothingAndSaysWhy)
{
    // A loader that cannot be loaded is an ordinary result: no devices, and a problem text that
    // names the library asked for.
    const VulkanListing listing = ListVulkanDevices("no-such-vulkan-loader", DriverSystem::Linux);
    EXPECT_TRUE(listing.devices.empty());
    EXPECT_NE(std::string::npos, listing.problem.find("no-such-vulkan-loader")) << listing.problem;
}

} // namespace

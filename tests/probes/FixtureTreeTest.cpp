// The Linux parsers against fixture trees of /proc, /sys and /etc modelled on real machines:
// each tree's whole output is compared with the keys and values expected of it.

#include "plugins/common/SourceTree.h"
#include "plugins/display/LinuxDisplaySurvey.h"
#include "plugins/system/LinuxSystemSurvey.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

std::string ExpectedDump(const std::string& fixture, const char* probe)
{
    std::ifstream file(std::string(PROBE_EXPECTED) + fixture + "." + probe, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << "no expectation " << fixture << "." << probe;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Dump(const Detection::ResultDatabase& db)
{
    const vek::BasicString dump = db.Dump();
    return std::string(dump.data(), dump.size());
}

// desktop: two GPUs (integrated without monitors, discrete with two), pci.ids in misc/.
// laptop: an APU with its panel and a monitor; an old pci.ids in hwdata/; os-release in
//         /usr/lib without a version; the base frequency from ACPI.
// server: a two-socket VM with 512 GiB, a VGA without driver, no DRM, no caches listed.
// armboard: arm64 with 16 KiB pages; its display engine is no PCI device.
// broken: malformed and unreadable files, bad EDIDs, names that are no connectors.
// nvidia: NVIDIA's driver without modesetting: no connectors; model and memory from the driver.
// nvidiadrm: nvidia-drm with modesetting: connectors, a 165 Hz monitor.
// hybrid: a laptop's Intel GPU driving its panel and HDMI, NVIDIA's asleep without outputs.
// arc: Intel Arc on the xe driver behind a PCIe switch, two monitors on a DP-MST hub.
// virtio: a virtual machine's virtio-gpu, its card below the virtio device.
// simpledrm: the firmware's framebuffer before the GPU's driver loaded.
// missing: a root with nothing below it.
// oversized: a CPU list naming four billion processors; the probe counts /proc/cpuinfo's.
class FixtureTreeTest : public ::testing::TestWithParam<std::string>
{
protected:
    Probes::SourceTree Tree() const
    {
        return Probes::SourceTree(PROBE_FIXTURES + GetParam() + "/");
    }
};

TEST_P(FixtureTreeTest, SystemProbeWritesTheExpectedKeys)
{
    Detection::ResultDatabase db;
    SystemProbe::SurveyLinuxSystem(Tree(), &db);
    EXPECT_EQ(ExpectedDump(GetParam(), "system"), Dump(db));
}

// The GPU machines have display files only.
class DisplayFixtureTreeTest : public FixtureTreeTest
{
};

TEST_P(DisplayFixtureTreeTest, DisplayProbeWritesTheExpectedKeys)
{
    Detection::ResultDatabase db;
    Display::LinuxDisplaySources sources;
    sources.nvmlLibrary = FAKE_NVML;
    Display::SurveyLinuxDisplay(Tree(), sources, &db);
    EXPECT_EQ(ExpectedDump(GetParam(), "display"), Dump(db));
}

std::string Name(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Machines, FixtureTreeTest,
                         ::testing::Values("desktop", "laptop", "server", "armboard", "broken",
                                           "missing", "oversized"),
                         Name);
INSTANTIATE_TEST_SUITE_P(Machines, DisplayFixtureTreeTest,
                         ::testing::Values("desktop", "laptop", "server", "armboard", "broken",
                                           "missing", "oversized", "nvidia", "nvidiadrm", "hybrid",
                                           "arc", "virtio", "simpledrm"),
                         Name);

} // namespace

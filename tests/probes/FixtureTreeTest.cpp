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

TEST_P(FixtureTreeTest, DisplayProbeWritesTheExpectedKeys)
{
    Detection::ResultDatabase db;
    Display::SurveyLinuxDisplay(Tree(), &db);
    EXPECT_EQ(ExpectedDump(GetParam(), "display"), Dump(db));
}

INSTANTIATE_TEST_SUITE_P(Machines, FixtureTreeTest,
                         ::testing::Values("desktop", "laptop", "server", "armboard", "broken",
                                           "missing", "oversized"),
                         [](const ::testing::TestParamInfo<std::string>& info)
                         { return info.param; });

} // namespace

// The Linux parsers against fixture trees of /proc, /sys and /etc modelled on real machines:
// each tree's whole output is compared with the keys and values expected of it.

#include "plugins/common/SourceTree.h"
#include "plugins/common/TextFields.h"
#include "plugins/display/LinuxDisplaySurvey.h"
#include "plugins/system/CpuList.h"
#include "plugins/system/CpuidTable.h"
#include "plugins/system/LinuxSystemSurvey.h"
#include "results/ResultDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ExpectedDump(const std::string& fixture, const char* probe)
{
    const std::string path = std::string(PROBE_EXPECTED) + fixture + "." + probe;
    EXPECT_TRUE(std::ifstream(path).is_open()) << "no expectation " << fixture << "." << probe;
    return ReadText(path);
}

// What a fixture's machine answers to system calls, beside its files (answers/host):
//   machine x86_64
//   affinity 0-3
//   folder config /home/player/.config/hwprobe <total> <free> <major>:<minor>
SystemProbe::HostFacts ParseHostFacts(const std::string& text)
{
    SystemProbe::HostFacts facts;
    for (std::string_view line : Probes::Lines(text))
    {
        const std::vector<std::string> words = Probes::Words(line);
        if (words.size() == 2 && words[0] == "machine")
        {
            facts.machine = words[1];
        }
        else if (words.size() == 2 && words[0] == "affinity")
        {
            facts.affinity = SystemProbe::ParseCpuList(words[1]);
        }
        else if (words.size() == 6 && words[0] == "folder")
        {
            const size_t colon = words[5].find(':');
            facts.folders.push_back(
                {words[1], words[2], Probes::ParseNumber(words[3]).value(),
                 Probes::ParseNumber(words[4]).value(),
                 static_cast<uint32_t>(Probes::ParseNumber(words[5].substr(0, colon)).value()),
                 static_cast<uint32_t>(Probes::ParseNumber(words[5].substr(colon + 1)).value())});
        }
        else if (!words.empty())
        {
            ADD_FAILURE() << "answers/host: unknown line " << line;
        }
    }
    return facts;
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
// hybridlaptop: a laptop's Intel GPU driving its panel and HDMI, NVIDIA's asleep without outputs.
// arc: Intel Arc on the xe driver behind a PCIe switch, two monitors on a DP-MST hub.
// virtio: a virtual machine's virtio-gpu, its card below the virtio device.
// simpledrm: the firmware's framebuffer before the GPU's driver loaded.
// missing: a root with nothing below it.
// oversized: a CPU list naming four billion processors; the probe counts /proc/cpuinfo's.
// cloudvm: this kind of cloud virtual machine, in a container: caches only through CPUID and
//          /proc/cpuinfo, control groups v1 and v2 side by side, a disk of its own.
// container: an LXC container with a CPU quota of 1.5 and 4 GiB of memory, set on its root
//            group while the game runs in a group below it.
// hybrid: an Intel hybrid desktop, 8 performance cores with SMT and 8 efficient ones without;
//         the configuration on an NVMe partition, the program on a spinning disk's.
// numaserver: two sockets, SMT off at boot and two more processors offline.
// acpicpufreq: acpi-cpufreq with neither base_frequency nor CPPC: the base from CPUID 0x16.
// wsl2: a WSL 2 kernel under Hyper-V, caches from CPUID leaf 4, the program on drive C (9P).
// armlaptop: three clusters (Cortex-A55, -A78, -X1); the fastest core is the last.
// riscvboard: four RISC-V harts, caches from the device tree, an SD card.
class FixtureTreeTest : public ::testing::TestWithParam<std::string>
{
protected:
    std::string Root() const { return PROBE_FIXTURES + GetParam() + "/"; }

    Probes::SourceTree Tree() const { return Probes::SourceTree(Root()); }
};

// The system survey of a fixture, with its CPUID and system call answers; returns the log.
std::vector<std::string> SurveyFixture(const std::string& fixture, Detection::ResultDatabase& db)
{
    const std::string root = PROBE_FIXTURES + fixture + "/";
    const SystemProbe::CpuidTable cpuid(ReadText(root + "answers/cpuid"));
    return SystemProbe::SurveyLinuxSystem(Probes::SourceTree(root), cpuid,
                                          ParseHostFacts(ReadText(root + "answers/host")), &db);
}

using SystemFixtureTest = FixtureTreeTest;
using DisplayFixtureTest = FixtureTreeTest;

TEST_P(SystemFixtureTest, SystemProbeWritesTheExpectedKeys)
{
    Detection::ResultDatabase db;
    SurveyFixture(GetParam(), db);
    EXPECT_EQ(ExpectedDump(GetParam(), "system"), Dump(db));
}

TEST_P(DisplayFixtureTest, DisplayProbeWritesTheExpectedKeys)
{
    Detection::ResultDatabase db;
    Display::LinuxDisplaySources sources;
    sources.nvmlLibrary = FAKE_NVML;
    Display::SurveyLinuxDisplay(Tree(), sources, &db);
    EXPECT_EQ(ExpectedDump(GetParam(), "display"), Dump(db));
}

const auto fixtureName = [](const ::testing::TestParamInfo<std::string>& info)
{ return info.param; };

INSTANTIATE_TEST_SUITE_P(Machines, DisplayFixtureTest,
                         ::testing::Values("desktop", "laptop", "server", "armboard", "broken",
                                           "missing", "oversized", "nvidia", "nvidiadrm",
                                           "hybridlaptop", "arc", "virtio", "simpledrm"),
                         fixtureName);

INSTANTIATE_TEST_SUITE_P(Machines, SystemFixtureTest,
                         ::testing::Values("desktop", "laptop", "server", "armboard", "broken",
                                           "missing", "oversized", "cloudvm", "container", "hybrid",
                                           "numaserver", "acpicpufreq", "wsl2", "armlaptop",
                                           "riscvboard"),
                         fixtureName);

// The log names the first source that had the caches: sysfs before CPUID before /proc/cpuinfo.
TEST(CacheSourceTest, LogNamesTheSourceThatAnswered)
{
    const std::pair<const char*, const char*> cases[] = {
        {"desktop", "The processor's caches are from sysfs."},
        {"cloudvm", "The processor's caches are from CPUID leaves 0x80000005 and 0x80000006."},
        {"wsl2", "The processor's caches are from CPUID leaf 4."},
        {"server", "The processor's caches are from /proc/cpuinfo."},
        {"missing", "No source tells the processor's caches."},
    };
    for (const auto& [fixture, sentence] : cases)
    {
        Detection::ResultDatabase db;
        EXPECT_THAT(SurveyFixture(fixture, db), ::testing::Contains(sentence)) << fixture;
    }
}

} // namespace

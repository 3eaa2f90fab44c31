// The bundled probes' Linux parsers over arbitrary file contents. The input is the contents of
// the files the probes read, in the order of `files`, each ended by a record separator (0x1e);
// files the input does not reach are missing. The tree holds one PCI device and one connector,
// so every parser runs. The surveys must neither crash nor hang nor run out of memory, and read
// the same tree to the same results.

#include "fuzz/FuzzCheck.h"
#include "plugins/common/SourceTree.h"
#include "plugins/display/LinuxDisplaySurvey.h"
#include "plugins/system/CpuidTable.h"
#include "plugins/system/LinuxSystemSurvey.h"
#include "results/ResultDatabase.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char* const files[] = {
    "etc/os-release",
    "usr/lib/os-release",
    "proc/sys/kernel/osrelease",
    "proc/meminfo",
    "proc/self/smaps",
    "proc/cpuinfo",
    "sys/devices/system/cpu/online",
    "sys/devices/system/cpu/cpu0/topology/thread_siblings_list",
    "sys/devices/system/cpu/cpu0/topology/physical_package_id",
    "sys/devices/system/cpu/cpu1/topology/thread_siblings_list",
    "sys/devices/system/cpu/cpu1/topology/physical_package_id",
    "sys/devices/system/cpu/cpu0/cache/index0/level",
    "sys/devices/system/cpu/cpu0/cache/index0/type",
    "sys/devices/system/cpu/cpu0/cache/index0/size",
    "sys/devices/system/cpu/cpu0/cpufreq/base_frequency",
    "sys/devices/system/cpu/cpu0/acpi_cppc/nominal_freq",
    "sys/bus/pci/devices/0000:01:00.0/class",
    "sys/bus/pci/devices/0000:01:00.0/uevent",
    "sys/bus/pci/devices/0000:01:00.0/vendor",
    "sys/bus/pci/devices/0000:01:00.0/device",
    "sys/bus/pci/devices/0000:01:00.0/mem_info_vram_total",
    "usr/share/misc/pci.ids",
    "sys/class/drm/card0/device/uevent",
    "sys/class/drm/card0-HDMI-A-1/status",
    "sys/class/drm/card0-HDMI-A-1/modes",
    "sys/class/drm/card0-HDMI-A-1/edid",
    "sys/devices/system/cpu/cpu0/cache/index0/shared_cpu_list",
    "sys/devices/system/cpu/cpu0/cache/index0/coherency_line_size",
    "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq",
    "sys/devices/system/cpu/smt/active",
    "proc/self/cgroup",
    "proc/self/mountinfo",
    "sys/fs/cgroup/cpu.max",
    "sys/fs/cgroup/memory.max",
    "sys/fs/cgroup/game/cpu.max",
    "sys/fs/cgroup/cpu/cpu.cfs_quota_us",
    "sys/fs/cgroup/cpu/cpu.cfs_period_us",
};

std::string root;

void MakeDirectories(const std::string& path)
{
    for (size_t slash = path.find('/', root.size()); slash != std::string::npos;
         slash = path.find('/', slash + 1))
    {
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

void RemoveTree()
{
    nftw(
        root.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); },
        16, FTW_DEPTH | FTW_PHYS);
}

std::string Survey()
{
    const Probes::SourceTree tree(root);
    Detection::ResultDatabase db;
    SystemProbe::SurveyLinuxSystem(tree, SystemProbe::CpuidTable(""), SystemProbe::HostFacts(),
                                   &db);
    Display::SurveyLinuxDisplay(tree, Display::LinuxDisplaySources(), &db);
    const vek::BasicString dump = db.Dump();
    return std::string(dump.c_str(), dump.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where the machine has it: the tree is written for every input.
    char name[] = "/dev/shm/hwprobe-probe-fuzz-XXXXXX";
    char fallback[] = "/tmp/hwprobe-probe-fuzz-XXXXXX";
    const char* made = mkdtemp(name);
    made = made != nullptr ? made : mkdtemp(fallback);
    FUZZ_CHECK(made != nullptr);
    root = std::string(made) + "/";
    for (const char* file : files)
    {
        MakeDirectories(root + file);
    }
    std::atexit(RemoveTree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (const char* file : files)
    {
        const std::string path = root + file;
        const size_t end = at < input.size() ? input.find('\x1e', at) : std::string::npos;
        if (end == std::string::npos)
        {
            unlink(path.c_str());
            at = input.size();
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(input.data() + at, static_cast<std::streamsize>(end - at));
        FUZZ_CHECK(out.good());
        at = end + 1;
    }
    const std::string first = Survey();
    // The connector is always there, whatever its files say.
    FUZZ_CHECK(first.find("HDMI-A-1") != std::string::npos);
    FUZZ_CHECK(Survey() == first);
    return 0;
}

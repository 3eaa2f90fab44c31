/*
 * Reports the platform around the process: architecture, hypervisor, container and WSL version.
 * Each is worked out independently from uname's machine, CPUID or small files below the source
 * tree, so one that stays unknown does not hold back the rest. A key is written only when there is
 * an answer. Within each question the more direct evidence is asked first and the first hit ends
 * the search.
 */
#include "plugins/system/LinuxPlatformSurvey.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/common/TextFields.h"
#include "plugins/system/HypervisorNames.h"

#include <algorithm>
#include <string>

namespace SystemProbe
{

namespace
{

using Probes::Trim;

// uname's machine names the architectures of one family in several ways.
std::string Architecture(const std::string& machine)
{
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686")
    {
        return "x86";
    }
    if (machine == "arm64")
    {
        return "aarch64";
    }
    return machine;
}

// A missing file and an empty one both give an empty string, so callers need only one test.
std::string ReadLine(const Probes::SourceTree& tree, const std::string& path)
{
    return std::string(Trim(tree.Read(path).value_or(std::string())));
}

std::string Hypervisor(const Probes::SourceTree& tree, const CpuidSource& cpuid)
{
    const std::string signature = cpuid.HypervisorSignature();
    if (!signature.empty())
    {
        return HypervisorOfSignature(signature);
    }
    // Xen guests without CPUID's word (paravirtual ones, other architectures) have this.
    const std::string type = ReadLine(tree, "sys/hypervisor/type");
    if (type == "xen")
    {
        return "Xen";
    }
    // Firmware strings come last because they only hint at the hypervisor through the machine's
    // maker and model.
    return HypervisorOfFirmware(ReadLine(tree, "sys/class/dmi/id/sys_vendor"),
                                ReadLine(tree, "sys/class/dmi/id/product_name"));
}

// The kind of container from the path of PID 1's control group.
std::string ContainerOfGroup(const std::string& groups)
{
    // The order of the table decides, not the position in the text: a path holding both
    // "/kubepods" and "docker-" is reported as kubernetes.
    const std::pair<const char*, const char*> marks[] = {
        {"/kubepods", "kubernetes"}, {"/docker", "docker"}, {"docker-", "docker"},
        {"libpod", "podman"},        {"/lxc", "lxc"},       {"machine.slice/", "systemd-nspawn"},
    };
    for (const auto& [mark, kind] : marks)
    {
        if (groups.find(mark) != std::string::npos)
        {
            return kind;
        }
    }
    return std::string();
}

std::string Container(const Probes::SourceTree& tree)
{
    // PID 1's environment is the container manager's word; only root may read it.
    const std::string environment = tree.Read("proc/1/environ").value_or(std::string());
    const std::string variable = "container=";
    // Entries are separated by NUL characters. With "A=1", NUL, "container=lxc", NUL, the first
    // entry ends at 3, the second starts at 4 and ends at 17, and its value is the 17 - 4 - 10 = 3
    // characters from 14, "lxc".
    for (size_t start = 0; start < environment.size();)
    {
        // The last entry may lack its NUL; npos is then cut to the text's length, which also keeps
        // the end + 1 below from wrapping to 0 and starting over.
        const size_t end = std::min(environment.find('\0', start), environment.size());
        // Matching only at the start of an entry keeps a variable whose name merely ends in
        // "container" from counting. An empty value is passed over, leaving the answer to the
        // checks below.
        if (environment.compare(start, variable.size(), variable) == 0 &&
            end > start + variable.size())
        {
            return environment.substr(start + variable.size(), end - start - variable.size());
        }
        start = end + 1;
    }
    if (tree.Read("run/.containerenv"))
    {
        return "podman";
    }
    if (tree.Read(".dockerenv"))
    {
        return "docker";
    }
    return ContainerOfGroup(tree.Read("proc/1/cgroup").value_or(std::string()));
}

void SurveyWsl(const Probes::SourceTree& tree, Detection::IResultDatabase* db)
{
    // WSL 1 translates system calls under a release such as "4.4.0-19041-Microsoft"; WSL 2
    // runs a real kernel, "5.15.153.1-microsoft-standard-WSL2".
    const std::string release = ReadLine(tree, "proc/sys/kernel/osrelease");
    const bool interop = tree.Read("proc/sys/fs/binfmt_misc/WSLInterop").has_value();
    // The search is case-sensitive, and the capital letter is what tells WSL 1 from WSL 2. The
    // interop entry counts only after this test, so it cannot turn a version 1 release into 2, yet
    // it still reveals a kernel whose release does not mention Microsoft.
    if (release.find("Microsoft") != std::string::npos)
    {
        db->AddULong(ResultKeys::PlatformWsl, 1);
    }
    else if (release.find("microsoft") != std::string::npos || interop)
    {
        db->AddULong(ResultKeys::PlatformWsl, 2);
    }
}

} // namespace

void SurveyLinuxPlatform(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                         const HostFacts& facts, Detection::IResultDatabase* db)
{
    if (!facts.machine.empty())
    {
        db->AddString(ResultKeys::PlatformArchitecture, Architecture(facts.machine).c_str());
    }
    const std::string hypervisor = Hypervisor(tree, cpuid);
    if (!hypervisor.empty())
    {
        db->AddString(ResultKeys::PlatformHypervisor, hypervisor.c_str());
    }
    const std::string container = Container(tree);
    if (!container.empty())
    {
        db->AddString(ResultKeys::PlatformContainer, container.c_str());
    }
    SurveyWsl(tree, db);
}

} // namespace SystemProbe

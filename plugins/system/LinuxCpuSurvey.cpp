#include "plugins/system/LinuxCpuSurvey.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/common/TextFields.h"
#include "plugins/system/CpuList.h"
#include "plugins/system/LinuxCacheSurvey.h"
#include "plugins/system/X86Features.h"

#include <set>
#include <string>
#include <utility>

namespace SystemProbe
{

namespace
{

using Probes::FieldValue;
using Probes::ParseNumber;

// Text constants, not strings: the module runs no code when it is loaded.
const char cpuDirectory[] = "sys/devices/system/cpu/";

// The ARM implementer codes of the "CPU implementer" line.
const std::pair<uint64_t, const char*> armImplementers[] = {
    {0x41, "ARM"},    {0x42, "Broadcom"}, {0x43, "Cavium"}, {0x46, "Fujitsu"}, {0x48, "HiSilicon"},
    {0x4e, "NVIDIA"}, {0x51, "Qualcomm"}, {0x61, "Apple"},  {0xc0, "Ampere"},
};

void AddNumberField(Detection::IResultDatabase* db, const char* key, const std::string& cpuinfo,
                    const char* name)
{
    const auto text = FieldValue(cpuinfo, name, ':');
    const auto value = text ? ParseNumber(*text) : std::nullopt;
    if (value)
    {
        db->AddULong(key, static_cast<uint32_t>(*value));
    }
}

void AddStringField(Detection::IResultDatabase* db, const char* key, const std::string& cpuinfo,
                    const char* name)
{
    const auto value = FieldValue(cpuinfo, name, ':');
    if (value && !value->empty())
    {
        db->AddString(key, value->c_str());
    }
}

// The x86 flags under the names the probes report them by; flags of other kinds are left out.
void AddX86Features(Detection::IResultDatabase* db, const std::string& flags)
{
    const std::vector<std::string> words = Probes::Words(flags);
    const std::set<std::string> present(words.begin(), words.end());
    for (unsigned int i = 0; i < x86FeatureCount; ++i)
    {
        if (present.count(x86Features[i].linuxFlag) != 0)
        {
            db->AddString(ResultKeys::CpuFeatures, x86Features[i].name);
        }
    }
}

void SurveyX86(const std::string& cpuinfo, Detection::IResultDatabase* db)
{
    AddStringField(db, ResultKeys::CpuVendor, cpuinfo, "vendor_id");
    AddStringField(db, ResultKeys::CpuBrand, cpuinfo, "model name");
    AddNumberField(db, ResultKeys::CpuFamily, cpuinfo, "cpu family");
    AddNumberField(db, ResultKeys::CpuModel, cpuinfo, "model");
    AddNumberField(db, ResultKeys::CpuStepping, cpuinfo, "stepping");
    if (const auto flags = FieldValue(cpuinfo, "flags", ':'))
    {
        AddX86Features(db, *flags);
    }
}

void SurveyArm(const std::string& cpuinfo, uint64_t implementer, Detection::IResultDatabase* db)
{
    for (const auto& known : armImplementers)
    {
        if (known.first == implementer)
        {
            db->AddString(ResultKeys::CpuVendor, known.second);
        }
    }
    AddStringField(db, ResultKeys::CpuBrand, cpuinfo, "model name"); // 32-bit kernels only
    AddNumberField(db, ResultKeys::CpuFamily, cpuinfo, "CPU architecture");
    AddNumberField(db, ResultKeys::CpuModel, cpuinfo, "CPU part");
    AddNumberField(db, ResultKeys::CpuStepping, cpuinfo, "CPU revision");
    if (const auto features = FieldValue(cpuinfo, "Features", ':'))
    {
        for (const std::string& feature : Probes::Words(*features))
        {
            db->AddString(ResultKeys::CpuFeatures, feature.c_str());
        }
    }
}

// How many processors a list file names; none when it is missing or malformed.
std::optional<uint32_t> CountCpus(const Probes::SourceTree& tree, const char* name)
{
    const auto text = tree.Read(std::string(cpuDirectory) + name);
    const auto cpus = text ? ParseCpuList(*text) : std::nullopt;
    return cpus ? std::optional<uint32_t>(static_cast<uint32_t>(cpus->size())) : std::nullopt;
}

// The logical processors, cores, packages and SMT; returns the online processors (empty
// without the kernel's list) and their count.
std::vector<unsigned int> SurveyCores(const Probes::SourceTree& tree, const std::string& cpuinfo,
                                      uint32_t& logical, Detection::IResultDatabase* db)
{
    for (const auto& [name, key] : {std::pair{"present", ResultKeys::CpuPresent},
                                    std::pair{"possible", ResultKeys::CpuPossible}})
    {
        if (const auto count = CountCpus(tree, name))
        {
            db->AddULong(key, *count);
        }
    }
    const auto onlineText = tree.Read(std::string(cpuDirectory) + "online");
    const auto online = onlineText ? ParseCpuList(*onlineText) : std::nullopt;
    if (!online || online->empty())
    {
        // Without the list, /proc/cpuinfo has a block per online processor.
        logical = 0;
        for (std::string_view line : Probes::Lines(cpuinfo))
        {
            logical += Probes::Trim(line.substr(0, line.find(':'))) == "processor" ? 1 : 0;
        }
        if (logical > 0)
        {
            db->AddULong(ResultKeys::CpuLogicalCores, logical);
        }
        return {};
    }
    logical = static_cast<uint32_t>(online->size());
    db->AddULong(ResultKeys::CpuLogicalCores, logical);
    db->AddULong(ResultKeys::CpuOnline, logical);

    // The kernel's own word on SMT where it has one: SMT may be on with a core's siblings
    // offline. Without it, a core with two threads online tells.
    const auto active = tree.ReadNumber(std::string(cpuDirectory) + "smt/active");
    if (active)
    {
        db->AddULong(ResultKeys::CpuSmt, *active != 0 ? 1 : 0);
    }

    // A core is the set of its hardware threads; a package has its own identifier.
    std::set<std::string> cores;
    std::set<std::string> packages;
    bool threads = false;
    for (unsigned int cpu : *online)
    {
        const std::string topology =
            std::string(cpuDirectory) + "cpu" + std::to_string(cpu) + "/topology/";
        const auto siblings = tree.Read(topology + "thread_siblings_list");
        const auto package = tree.Read(topology + "physical_package_id");
        if (!siblings || !package)
        {
            return *online;
        }
        const auto siblingList = ParseCpuList(*siblings);
        threads = threads || (siblingList && siblingList->size() > 1);
        cores.insert(std::string(Probes::Trim(*siblings)));
        packages.insert(std::string(Probes::Trim(*package)));
    }
    db->AddULong(ResultKeys::CpuPhysicalCores, static_cast<uint32_t>(cores.size()));
    db->AddULong(ResultKeys::CpuPackages, static_cast<uint32_t>(packages.size()));
    if (!active)
    {
        db->AddULong(ResultKeys::CpuSmt, threads ? 1 : 0);
    }
    return *online;
}

// "cpu MHz : 2095.999", rounded to the nearest megahertz.
std::optional<uint32_t> CpuinfoMegahertz(const std::string& cpuinfo)
{
    const auto text = FieldValue(cpuinfo, "cpu MHz", ':');
    const size_t point = text ? text->find('.') : std::string::npos;
    const auto whole = text ? ParseNumber(std::string_view(*text).substr(0, point)) : std::nullopt;
    if (!whole || *whole == 0 || *whole > 0xffffffffu - 1)
    {
        return std::nullopt;
    }
    const bool roundUp = point != std::string::npos && point + 1 < text->size() &&
                         (*text)[point + 1] >= '5' && (*text)[point + 1] <= '9';
    return static_cast<uint32_t>(*whole + (roundUp ? 1 : 0));
}

// Base: intel_pstate's base_frequency (kHz), CPPC's nominal frequency (MHz), CPUID leaf 0x16,
// and as the last resort the current clock in /proc/cpuinfo. Maximum: the highest
// cpuinfo_max_freq of any processor (the first may be a slow core), then CPUID leaf 0x16.
void SurveyFrequency(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                     const std::string& cpuinfo, const std::vector<unsigned int>& online,
                     Detection::IResultDatabase* db)
{
    const std::string cpu0 = std::string(cpuDirectory) + "cpu0/";
    const CpuidRegisters frequencies = cpuid.Leaf(0x16);
    std::optional<uint64_t> base;
    if (const auto kilohertz = tree.ReadNumber(cpu0 + "cpufreq/base_frequency"))
    {
        base = *kilohertz / 1000;
    }
    if (!base || *base == 0)
    {
        base = tree.ReadNumber(cpu0 + "acpi_cppc/nominal_freq");
    }
    if (!base || *base == 0)
    {
        base = frequencies.eax & 0xffff;
    }
    if (*base == 0)
    {
        base = CpuinfoMegahertz(cpuinfo);
    }
    if (base && *base != 0 && *base <= 0xffffffffu)
    {
        db->AddULong(ResultKeys::CpuFrequency, static_cast<uint32_t>(*base));
    }

    uint64_t maximum = 0;
    for (unsigned int cpu : online)
    {
        const auto kilohertz = tree.ReadNumber(std::string(cpuDirectory) + "cpu" +
                                               std::to_string(cpu) + "/cpufreq/cpuinfo_max_freq");
        maximum = kilohertz && *kilohertz / 1000 > maximum ? *kilohertz / 1000 : maximum;
    }
    if (maximum == 0)
    {
        maximum = frequencies.ebx & 0xffff;
    }
    if (maximum != 0 && maximum <= 0xffffffffu)
    {
        db->AddULong(ResultKeys::CpuMaxFrequency, static_cast<uint32_t>(maximum));
    }
}

} // namespace

LinuxCpuSummary SurveyLinuxCpu(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                               Detection::IResultDatabase* db)
{
    const std::string cpuinfo = tree.Read("proc/cpuinfo").value_or(std::string());
    const auto implementerText = FieldValue(cpuinfo, "CPU implementer", ':');
    const auto implementer = implementerText ? ParseNumber(*implementerText) : std::nullopt;
    if (implementer)
    {
        SurveyArm(cpuinfo, *implementer, db);
    }
    else
    {
        SurveyX86(cpuinfo, db);
    }
    LinuxCpuSummary summary;
    summary.online = SurveyCores(tree, cpuinfo, summary.logicalCores, db);
    const CacheReport caches = ReadLinuxCaches(tree, cpuid, cpuinfo);
    AddCaches(caches.caches, db);
    summary.cacheSource = caches.source;
    SurveyFrequency(tree, cpuid, cpuinfo, summary.online, db);
    return summary;
}

} // namespace SystemProbe

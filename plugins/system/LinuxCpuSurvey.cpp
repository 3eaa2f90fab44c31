#include "plugins/system/LinuxCpuSurvey.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/common/TextFields.h"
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

// A kernel numbers its processors below the limit it was built with, a few thousand at most: a
// list naming more, or higher numbers, is no list the kernel wrote, and is not expanded.
const uint64_t cpuLimit = 65536;

// The processors of a kernel CPU list such as "0-3,8-11"; none when it is malformed.
std::optional<std::vector<unsigned int>> ParseCpuList(std::string_view text)
{
    std::vector<unsigned int> cpus;
    text = Probes::Trim(text);
    while (!text.empty())
    {
        const size_t comma = text.find(',');
        const std::string_view range = text.substr(0, comma);
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        const size_t dash = range.find('-');
        const auto first = ParseNumber(range.substr(0, dash));
        const auto last =
            dash == std::string_view::npos ? first : ParseNumber(range.substr(dash + 1));
        if (!first || !last || *last < *first || *last >= cpuLimit ||
            cpus.size() + (*last - *first) >= cpuLimit)
        {
            return std::nullopt;
        }
        for (uint64_t cpu = *first; cpu <= *last; ++cpu)
        {
            cpus.push_back(static_cast<unsigned int>(cpu));
        }
    }
    return cpus;
}

void SurveyCores(const Probes::SourceTree& tree, const std::string& cpuinfo,
                 Detection::IResultDatabase* db)
{
    const auto onlineText = tree.Read(std::string(cpuDirectory) + "online");
    const auto online = onlineText ? ParseCpuList(*onlineText) : std::nullopt;
    if (!online || online->empty())
    {
        // Without the list, /proc/cpuinfo has a block per online processor.
        uint32_t processors = 0;
        for (std::string_view line : Probes::Lines(cpuinfo))
        {
            processors += Probes::Trim(line.substr(0, line.find(':'))) == "processor" ? 1 : 0;
        }
        if (processors > 0)
        {
            db->AddULong(ResultKeys::CpuLogicalCores, processors);
        }
        return;
    }
    db->AddULong(ResultKeys::CpuLogicalCores, static_cast<uint32_t>(online->size()));

    // A core is the set of its hardware threads; a package has its own identifier.
    std::set<std::string> cores;
    std::set<std::string> packages;
    for (unsigned int cpu : *online)
    {
        const std::string topology =
            std::string(cpuDirectory) + "cpu" + std::to_string(cpu) + "/topology/";
        const auto siblings = tree.Read(topology + "thread_siblings_list");
        const auto package = tree.Read(topology + "physical_package_id");
        if (!siblings || !package)
        {
            return;
        }
        cores.insert(std::string(Probes::Trim(*siblings)));
        packages.insert(std::string(Probes::Trim(*package)));
    }
    db->AddULong(ResultKeys::CpuPhysicalCores, static_cast<uint32_t>(cores.size()));
    db->AddULong(ResultKeys::CpuPackages, static_cast<uint32_t>(packages.size()));
}

// A cache size as sysfs writes it, in kilobytes: "32K"; none when malformed.
std::optional<uint64_t> ParseCacheSize(std::string_view text)
{
    text = Probes::Trim(text);
    if (text.empty() || text.back() != 'K')
    {
        return std::nullopt;
    }
    const auto kilobytes = ParseNumber(text.substr(0, text.size() - 1));
    return kilobytes ? std::optional<uint64_t>(*kilobytes * 1024) : std::nullopt;
}

void SurveyCaches(const Probes::SourceTree& tree, Detection::IResultDatabase* db)
{
    // cpu0's caches: one of each level and type.
    const std::string directory = std::string(cpuDirectory) + "cpu0/cache/";
    for (const std::string& index : tree.List(directory))
    {
        const std::string prefix = directory + index + "/";
        const auto levelText = tree.Read(prefix + "level");
        const auto type = tree.Read(prefix + "type");
        const auto sizeText = tree.Read(prefix + "size");
        const auto level = levelText ? ParseNumber(Probes::Trim(*levelText)) : std::nullopt;
        const auto size = sizeText ? ParseCacheSize(*sizeText) : std::nullopt;
        if (level && size && type && Probes::Trim(*type) != "Instruction")
        {
            db->AddULong(ResultKeys::CpuCacheSize, static_cast<uint32_t>(*size),
                         static_cast<int>(*level));
        }
    }
}

void SurveyFrequency(const Probes::SourceTree& tree, Detection::IResultDatabase* db)
{
    // intel_pstate states it in kHz; ACPI's collaborative control as its nominal MHz.
    const auto text = tree.Read(std::string(cpuDirectory) + "cpu0/cpufreq/base_frequency");
    if (const auto kilohertz = text ? ParseNumber(Probes::Trim(*text)) : std::nullopt)
    {
        db->AddULong(ResultKeys::CpuFrequency, static_cast<uint32_t>(*kilohertz / 1000));
        return;
    }
    const auto nominal = tree.Read(std::string(cpuDirectory) + "cpu0/acpi_cppc/nominal_freq");
    if (const auto megahertz = nominal ? ParseNumber(Probes::Trim(*nominal)) : std::nullopt)
    {
        db->AddULong(ResultKeys::CpuFrequency, static_cast<uint32_t>(*megahertz));
    }
}

} // namespace

void SurveyLinuxCpu(const Probes::SourceTree& tree, Detection::IResultDatabase* db)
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
    SurveyCores(tree, cpuinfo, db);
    SurveyCaches(tree, db);
    SurveyFrequency(tree, db);
}

} // namespace SystemProbe

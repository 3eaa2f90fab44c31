/*
 * Collects the first processor's caches by trying sysfs, CPUID and the text of /proc/cpuinfo in
 * turn, moving on only while the list is still empty. Sources are never mixed, so the name in the
 * report holds for all of its caches. The sysfs path can fill every field of a cache, while the
 * cpuinfo path yields at most one cache with just a level and a size.
 */
#include "plugins/system/LinuxCacheSurvey.h"

#include "plugins/common/TextFields.h"
#include "plugins/system/CpuList.h"

#include <optional>

namespace SystemProbe
{

namespace
{

using Probes::ParseNumber;
using Probes::Trim;

// A cache size as sysfs writes it: "32K"; none when malformed.
std::optional<uint64_t> ParseCacheSize(std::string_view text)
{
    // Trimmed first, as a trailing newline would hide the "K" from the test below.
    text = Trim(text);
    if (text.empty() || text.back() != 'K')
    {
        return std::nullopt;
    }
    // "32K" leaves "32", which gives 32 * 1024 = 32768 bytes.
    const auto kilobytes = ParseNumber(text.substr(0, text.size() - 1));
    return kilobytes ? std::optional<uint64_t>(*kilobytes * 1024) : std::nullopt;
}

std::vector<CpuCache> SysfsCaches(const Probes::SourceTree& tree)
{
    std::vector<CpuCache> caches;
    const std::string directory = "sys/devices/system/cpu/cpu0/cache/";
    for (const std::string& index : tree.List(directory))
    {
        const std::string prefix = directory + index + "/";
        const auto level = tree.ReadNumber(prefix + "level");
        const auto type = tree.Read(prefix + "type");
        const auto sizeText = tree.Read(prefix + "size");
        const auto size = sizeText ? ParseCacheSize(*sizeText) : std::nullopt;
        // An entry without a usable level, type or size is dropped alone; the other entries still
        // count. Line size and sharing are optional and fall back to 0.
        if (!level || !type || !size || *level > 15)
        {
            continue;
        }
        CpuCache cache;
        cache.level = static_cast<uint32_t>(*level);
        const std::string_view kind = Trim(*type);
        cache.kind = kind == "Data"
                         ? CacheKind::Data
                         : (kind == "Instruction" ? CacheKind::Instruction : CacheKind::Unified);
        cache.size = *size;
        const auto line = tree.ReadNumber(prefix + "coherency_line_size");
        cache.lineSize = line && *line <= 0xffffffffu ? static_cast<uint32_t>(*line) : 0;
        const auto sharedText = tree.Read(prefix + "shared_cpu_list");
        const auto shared = sharedText ? ParseCpuList(*sharedText) : std::nullopt;
        // The list is expanded to count its processors: "0-3" gives 4.
        cache.sharedBy = shared ? static_cast<uint32_t>(shared->size()) : 0;
        caches.push_back(cache);
    }
    return caches;
}

// The kernel states one size: AMD's second level, and on Intel the last level, which every
// Intel processor that lacks sysfs caches (an old kernel, a virtual machine) has at level 3.
std::vector<CpuCache> CpuinfoCaches(const std::string& cpuinfo)
{
    const auto vendor = Probes::FieldValue(cpuinfo, "vendor_id", ':');
    const auto text = Probes::FieldValue(cpuinfo, "cache size", ':');
    const std::vector<std::string> words = text ? Probes::Words(*text) : std::vector<std::string>();
    // Only a number followed by "KB" is accepted: "512 KB" becomes 524288 bytes below.
    const auto kilobytes =
        words.size() == 2 && words[1] == "KB" ? ParseNumber(words[0]) : std::nullopt;
    if (!vendor || !kilobytes || *kilobytes == 0)
    {
        return {};
    }
    CpuCache cache;
    cache.size = *kilobytes * 1024;
    if (*vendor == "AuthenticAMD" || *vendor == "HygonGenuine")
    {
        cache.level = 2;
    }
    else if (*vendor == "GenuineIntel")
    {
        cache.level = 3;
    }
    else
    {
        // For other vendors the level behind the number is not known, so the size is not reported.
        return {};
    }
    return {cache};
}

} // namespace

CacheReport ReadLinuxCaches(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                            const std::string& cpuinfo)
{
    CacheReport report{SysfsCaches(tree), "sysfs"};
    if (report.caches.empty() && cpuid.Available())
    {
        report = ReadCpuidCaches(cpuid);
    }
    if (report.caches.empty())
    {
        report = {CpuinfoCaches(cpuinfo), "/proc/cpuinfo"};
    }
    // The last fallback sets its name even when it finds nothing; clearing it keeps an empty
    // report without a source.
    if (report.caches.empty())
    {
        report.source.clear();
    }
    return report;
}

} // namespace SystemProbe

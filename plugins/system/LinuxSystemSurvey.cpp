/*
 * Runs the Linux survey as a fixed sequence of steps that read small text files below the tree and
 * write a key for what they could parse. A missing file or malformed field leaves its key out and
 * does not stop the survey. The order in SurveyLinuxSystem matters: the processor step yields the
 * core count and online list, and the memory step the total, which the usage and topology steps
 * take as input.
 */
#include "plugins/system/LinuxSystemSurvey.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/common/TextFields.h"
#include "plugins/system/LinuxCpuSurvey.h"
#include "plugins/system/LinuxPlatformSurvey.h"
#include "plugins/system/LinuxStorageSurvey.h"
#include "plugins/system/LinuxTopologySurvey.h"
#include "plugins/system/LinuxUsageSurvey.h"

namespace SystemProbe
{

namespace
{

using Probes::FieldValue;

// os-release values may be quoted.
std::string Unquote(const std::string& value)
{
    // The size check keeps a lone quote from counting as its own pair. Mismatched quotes are
    // returned unchanged, and escapes inside a quoted value stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
    {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

void AddReleaseField(Detection::IResultDatabase* db, const char* key, const std::string& release,
                     const char* name)
{
    const auto value = FieldValue(release, name, '=');
    // An absent field and an empty one, such as NAME="", both end as empty text, so neither writes
    // a key.
    const std::string text = value ? Unquote(*value) : std::string();
    if (!text.empty())
    {
        db->AddString(key, text.c_str());
    }
}

void SurveyOs(const Probes::SourceTree& tree, Detection::IResultDatabase* db)
{
    std::optional<std::string> release = tree.Read("etc/os-release");
    if (!release)
    {
        // The second file replaces the first only when that cannot be read; single missing fields
        // are not filled in from it.
        release = tree.Read("usr/lib/os-release");
    }
    if (release)
    {
        AddReleaseField(db, ResultKeys::OsName, *release, "NAME");
        AddReleaseField(db, ResultKeys::OsVersion, *release, "VERSION_ID");
    }
    if (const auto kernel = tree.Read("proc/sys/kernel/osrelease"))
    {
        // The view points into the kernel string, which must stay alive; the copy below adds the
        // terminator that c_str() needs.
        const std::string_view text = Probes::Trim(*kernel);
        if (!text.empty())
        {
            db->AddString(ResultKeys::OsKernel, std::string(text).c_str());
        }
    }
}

// A size the kernel writes as "<number> kB", in bytes.
std::optional<uint64_t> KilobyteField(const std::string& text, const char* name)
{
    const auto value = FieldValue(text, name, ':');
    if (!value)
    {
        return std::nullopt;
    }
    const std::vector<std::string> words = Probes::Words(*value);
    // Exactly two words are accepted, so another unit or a bare number gives no value. "32768 kB"
    // becomes 33554432 bytes.
    if (words.size() != 2 || words[1] != "kB")
    {
        return std::nullopt;
    }
    const auto kilobytes = Probes::ParseNumber(words[0]);
    return kilobytes ? std::optional<uint64_t>(*kilobytes * 1024) : std::nullopt;
}

// Returns the total memory, when known.
std::optional<uint64_t> SurveyMemory(const Probes::SourceTree& tree, Detection::IResultDatabase* db)
{
    std::optional<uint64_t> total;
    if (const auto meminfo = tree.Read("proc/meminfo"))
    {
        total = KilobyteField(*meminfo, "MemTotal");
        if (total)
        {
            db->AddUInt64(ResultKeys::MemoryTotal, *total);
        }
        if (const auto available = KilobyteField(*meminfo, "MemAvailable"))
        {
            db->AddUInt64(ResultKeys::MemoryAvailable, *available);
        }
    }
    // No file states the page size alone; every mapping of this process tells it.
    if (const auto maps = tree.Read("proc/self/smaps"))
    {
        // A mapping with 4 kB pages gives 4096, well within the key's 32 bits.
        if (const auto pageSize = KilobyteField(*maps, "KernelPageSize"))
        {
            db->AddULong(ResultKeys::MemoryPageSize, static_cast<uint32_t>(*pageSize));
        }
    }
    // Stays empty when MemTotal was not found, and then SurveyLinuxUsage writes no usable memory.
    return total;
}

} // namespace

std::vector<std::string> SurveyLinuxSystem(const Probes::SourceTree& tree, const CpuidSource& cpuid,
                                           const HostFacts& facts, Detection::IResultDatabase* db)
{
    std::vector<std::string> log;
    SurveyOs(tree, db);
    const LinuxCpuSummary cpu = SurveyLinuxCpu(tree, cpuid, db);
    log.push_back(cpu.cacheSource.empty()
                      ? "No source tells the processor's caches."
                      : "The processor's caches are from " + cpu.cacheSource + ".");
    const auto memoryTotal = SurveyMemory(tree, db);
    // The core count stands in only when the affinity is unknown; the memory total caps the
    // control group's limit.
    SurveyLinuxUsage(tree, facts, cpu.logicalCores, memoryTotal, db);
    SurveyLinuxTopology(tree, cpu.online, db);
    SurveyLinuxPlatform(tree, cpuid, facts, db);
    SurveyLinuxStorage(tree, facts, db);
    return log;
}

} // namespace SystemProbe

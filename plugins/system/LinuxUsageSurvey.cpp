#include "plugins/system/LinuxUsageSurvey.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/common/TextFields.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SystemProbe
{

namespace
{

using Probes::ParseNumber;
using Probes::Trim;
using Probes::Words;

bool HasItem(std::string_view list, std::string_view item)
{
    while (!list.empty())
    {
        const size_t comma = list.find(',');
        if (list.substr(0, comma) == item)
        {
            return true;
        }
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return false;
}

// The directories, below the tree, of the control group this process belongs to for one
// controller ("" for the v2 hierarchy) and of its ancestors up to the hierarchy's mount.
std::vector<std::string> GroupDirectories(const Probes::SourceTree& tree,
                                          const std::string& controller)
{
    // "id:controllers:path"; v2's line is "0::path".
    std::optional<std::string> path;
    const std::string groups = tree.Read("proc/self/cgroup").value_or("");
    for (std::string_view line : Probes::Lines(groups))
    {
        const size_t first = line.find(':');
        const size_t second = line.find(':', first == std::string_view::npos ? 0 : first + 1);
        if (second == std::string_view::npos)
        {
            continue;
        }
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        if (controller.empty() ? controllers.empty() : HasItem(controllers, controller))
        {
            path = std::string(line.substr(second + 1));
            break;
        }
    }
    if (!path)
    {
        return {};
    }
    // "id parent major:minor root mountpoint options [optional...] - type source superoptions"
    const std::string mounts = tree.Read("proc/self/mountinfo").value_or("");
    for (std::string_view line : Probes::Lines(mounts))
    {
        const std::vector<std::string> words = Words(line);
        const auto dash = std::find(words.begin(), words.end(), "-");
        if (words.size() < 5 || words.end() - dash < 4)
        {
            continue;
        }
        const std::string& type = dash[1];
        const bool matches = controller.empty() ? type == "cgroup2"
                                                : type == "cgroup" && HasItem(dash[3], controller);
        if (!matches)
        {
            continue;
        }
        // The group's path seen from the mount's root; without a common start (a namespace
        // whose root is the group itself) the mount is the group.
        const std::string& root = words[3];
        std::string below = *path;
        if (root != "/")
        {
            below = path->compare(0, root.size(), root) == 0 ? path->substr(root.size()) : "";
        }
        std::string directory = words[4].substr(1) + below;
        std::vector<std::string> directories;
        const size_t mountLength = words[4].size() - 1;
        while (true)
        {
            while (directory.size() > mountLength && directory.back() == '/')
            {
                directory.pop_back();
            }
            directories.push_back(directory + "/");
            const size_t slash = directory.rfind('/');
            if (directory.size() <= mountLength || slash == std::string::npos ||
                slash < mountLength)
            {
                break;
            }
            directory.resize(slash);
        }
        return directories;
    }
    return {};
}

// Processors' worth of time a quota allows, rounded up; none when a group has no quota.
std::optional<uint64_t> QuotaProcessors(uint64_t quota, uint64_t period)
{
    if (period == 0 || quota == 0)
    {
        return std::nullopt;
    }
    return (quota + period - 1) / period;
}

void KeepLowest(std::optional<uint64_t>& lowest, std::optional<uint64_t> value)
{
    if (value && (!lowest || *value < *lowest))
    {
        lowest = value;
    }
}

std::optional<uint64_t> CpuQuota(const Probes::SourceTree& tree)
{
    std::optional<uint64_t> lowest;
    for (const std::string& directory : GroupDirectories(tree, ""))
    {
        // "max 100000" or "150000 100000": microseconds per period.
        const std::string text = tree.Read(directory + "cpu.max").value_or("");
        const std::vector<std::string> words = Words(Trim(text));
        const auto quota = words.size() == 2 ? ParseNumber(words[0]) : std::nullopt;
        const auto period = words.size() == 2 ? ParseNumber(words[1]) : std::nullopt;
        KeepLowest(lowest, quota && period ? QuotaProcessors(*quota, *period) : std::nullopt);
    }
    for (const std::string& directory : GroupDirectories(tree, "cpu"))
    {
        // v1 writes -1 for no quota, which is no number here.
        const auto quota = tree.ReadNumber(directory + "cpu.cfs_quota_us");
        const auto period = tree.ReadNumber(directory + "cpu.cfs_period_us");
        KeepLowest(lowest, quota && period ? QuotaProcessors(*quota, *period) : std::nullopt);
    }
    return lowest;
}

std::optional<uint64_t> MemoryLimit(const Probes::SourceTree& tree)
{
    std::optional<uint64_t> lowest;
    // v2 writes "max" for no limit; v1 a number near 2^63.
    for (const std::string& directory : GroupDirectories(tree, ""))
    {
        KeepLowest(lowest, tree.ReadNumber(directory + "memory.max"));
    }
    for (const std::string& directory : GroupDirectories(tree, "memory"))
    {
        KeepLowest(lowest, tree.ReadNumber(directory + "memory.limit_in_bytes"));
    }
    return lowest;
}

} // namespace

void SurveyLinuxUsage(const Probes::SourceTree& tree, const HostFacts& facts, uint32_t logicalCores,
                      std::optional<uint64_t> memoryTotal, Detection::IResultDatabase* db)
{
    uint64_t processors = facts.affinity ? facts.affinity->size() : logicalCores;
    const auto quota = CpuQuota(tree);
    if (quota && *quota < processors)
    {
        processors = *quota;
    }
    if (processors > 0)
    {
        db->AddULong(ResultKeys::CpuUsableCores, static_cast<uint32_t>(processors));
    }
    const auto limit = MemoryLimit(tree);
    if (memoryTotal)
    {
        db->AddUInt64(ResultKeys::MemoryUsable,
                      limit && *limit < *memoryTotal ? *limit : *memoryTotal);
    }
}

} // namespace SystemProbe

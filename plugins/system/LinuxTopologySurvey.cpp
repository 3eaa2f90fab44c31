#include "plugins/system/LinuxTopologySurvey.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/common/TextFields.h"
#include "plugins/system/CpuList.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace SystemProbe
{

namespace
{

void SurveyNuma(const Probes::SourceTree& tree, Detection::IResultDatabase* db)
{
    const std::string directory = "sys/devices/system/node/";
    std::vector<uint64_t> nodes;
    for (const std::string& name : tree.List(directory))
    {
        const auto number = name.compare(0, 4, "node") == 0
                                ? Probes::ParseNumber(std::string_view(name).substr(4))
                                : std::nullopt;
        if (number && *number < 65536)
        {
            nodes.push_back(*number);
        }
    }
    if (nodes.empty())
    {
        return; // a kernel without NUMA
    }
    std::sort(nodes.begin(), nodes.end());
    db->AddULong(ResultKeys::NumaNumNodes, static_cast<uint32_t>(nodes.size()));
    for (size_t index = 0; index < nodes.size(); ++index)
    {
        const int i = static_cast<int>(index);
        const std::string node = directory + "node" + std::to_string(nodes[index]) + "/";
        db->AddULong(ResultKeys::NumaNodeId, static_cast<uint32_t>(nodes[index]), i);
        // A node of memory alone has an empty list.
        const auto text = tree.Read(node + "cpulist");
        const auto cpus = text ? ParseCpuList(*text) : std::nullopt;
        if (cpus && !cpus->empty())
        {
            db->AddString(ResultKeys::NumaNodeProcessors, FormatCpuList(*cpus).c_str(), i);
        }
        // "Node 0 MemTotal:       32768 kB"
        const std::string meminfo = tree.Read(node + "meminfo").value_or(std::string());
        for (std::string_view line : Probes::Lines(meminfo))
        {
            const std::vector<std::string> words = Probes::Words(line);
            const auto kilobytes = words.size() == 5 && words[2] == "MemTotal:" && words[4] == "kB"
                                       ? Probes::ParseNumber(words[3])
                                       : std::nullopt;
            if (kilobytes)
            {
                db->AddUInt64(ResultKeys::NumaNodeMemory, *kilobytes * 1024, i);
            }
        }
    }
}

// The kinds' names, fastest first.
std::vector<const char*> TypeNames(size_t count)
{
    std::vector<const char*> names(count, "performance");
    if (count >= 3)
    {
        names.front() = "prime";
    }
    names.back() = "efficient";
    return names;
}

// Each kind's processors, fastest first; fewer than two kinds when the processor is not
// heterogeneous or does not say.
std::vector<std::vector<unsigned int>> CoreTypes(const Probes::SourceTree& tree,
                                                 const std::vector<unsigned int>& online)
{
    const auto core = tree.Read("sys/devices/cpu_core/cpus");
    const auto atom = tree.Read("sys/devices/cpu_atom/cpus");
    const auto coreCpus = core ? ParseCpuList(*core) : std::nullopt;
    const auto atomCpus = atom ? ParseCpuList(*atom) : std::nullopt;
    if (coreCpus && atomCpus && !coreCpus->empty() && !atomCpus->empty())
    {
        return {*coreCpus, *atomCpus};
    }
    // Grouped by capacity, highest first, then by part number.
    std::map<std::pair<uint64_t, uint64_t>, std::vector<unsigned int>, std::greater<>> kinds;
    for (unsigned int cpu : online)
    {
        const std::string directory = "sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/";
        const auto capacity = tree.ReadNumber(directory + "cpu_capacity");
        const auto midr = tree.ReadNumber(directory + "regs/identification/midr_el1");
        if (!capacity)
        {
            return {};
        }
        kinds[{*capacity, midr ? (*midr >> 4) & 0xfff : 0}].push_back(cpu);
    }
    std::vector<std::vector<unsigned int>> types;
    for (const auto& kind : kinds)
    {
        types.push_back(kind.second);
    }
    return types;
}

void SurveyCoreTypes(const Probes::SourceTree& tree, const std::vector<unsigned int>& online,
                     Detection::IResultDatabase* db)
{
    const std::vector<std::vector<unsigned int>> types = CoreTypes(tree, online);
    if (types.size() < 2)
    {
        return;
    }
    const std::vector<const char*> names = TypeNames(types.size());
    db->AddULong(ResultKeys::CpuNumCoreTypes, static_cast<uint32_t>(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
    {
        db->AddString(ResultKeys::CpuCoreTypeName, names[i], static_cast<int>(i));
        db->AddString(ResultKeys::CpuCoreTypeProcessors, FormatCpuList(types[i]).c_str(),
                      static_cast<int>(i));
    }
}

} // namespace

void SurveyLinuxTopology(const Probes::SourceTree& tree, const std::vector<unsigned int>& online,
                         Detection::IResultDatabase* db)
{
    SurveyNuma(tree, db);
    SurveyCoreTypes(tree, online, db);
}

} // namespace SystemProbe

/*
 * Turns sysfs folders into two ordered lists, the memory nodes and the kinds of core, and passes
 * them to AddNumaNodes and AddCoreTypes. Order is part of the result, because a list position
 * becomes the index of a key and decides a core kind's name. Unreadable sources give an empty list
 * or field, for which the writers leave keys out.
 */
#include "plugins/system/LinuxTopologySurvey.h"

#include "plugins/common/TextFields.h"
#include "plugins/system/CpuList.h"
#include "plugins/system/TopologyKeys.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace SystemProbe
{

namespace
{

std::vector<NumaNode> NumaNodes(const Probes::SourceTree& tree)
{
    const std::string directory = "sys/devices/system/node/";
    std::vector<uint64_t> numbers;
    for (const std::string& name : tree.List(directory))
    {
        // The prefix test skips neighbours such as "online" and makes substr(4) valid; "node12"
        // gives 12.
        const auto number = name.compare(0, 4, "node") == 0
                                ? Probes::ParseNumber(std::string_view(name).substr(4))
                                : std::nullopt;
        // The bound keeps the later cast to 32 bits lossless.
        if (number && *number < 65536)
        {
            numbers.push_back(*number);
        }
    }
    // Numeric order puts node10 after node2, whatever order the listing has.
    std::sort(numbers.begin(), numbers.end());
    std::vector<NumaNode> nodes;
    for (uint64_t number : numbers)
    {
        NumaNode node;
        node.id = static_cast<uint32_t>(number);
        const std::string folder = directory + "node" + std::to_string(number) + "/";
        const auto text = tree.Read(folder + "cpulist");
        // A missing or unparsable list leaves the processors empty, just like a node that has
        // none.
        node.processors = (text ? ParseCpuList(*text) : std::nullopt).value_or(node.processors);
        // "Node 0 MemTotal:       32768 kB"
        const std::string meminfo = tree.Read(folder + "meminfo").value_or(std::string());
        for (std::string_view line : Probes::Lines(meminfo))
        {
            const std::vector<std::string> words = Probes::Words(line);
            // The sample line splits into five words, with the size in words[3]: 32768 becomes
            // 33554432 bytes. Lines with other labels fail the test and leave memory unset.
            const auto kilobytes = words.size() == 5 && words[2] == "MemTotal:" && words[4] == "kB"
                                       ? Probes::ParseNumber(words[3])
                                       : std::nullopt;
            if (kilobytes)
            {
                node.memory = *kilobytes * 1024;
            }
        }
        nodes.push_back(node);
    }
    return nodes;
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
    // Both lists must name processors; otherwise the grouping by capacity below decides. The
    // cpu_core list goes first because callers expect the fastest kind first.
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
            // One processor without a capacity drops the whole grouping, since a partial one would
            // leave processors out of the kinds.
            return {};
        }
        // Bits 4 to 15 of MIDR hold the part number: 0x410fd0b0 gives 0xd0b. Without MIDR the part
        // is 0 and capacity alone separates the kinds. Each group keeps the order of the online
        // list.
        kinds[{*capacity, midr ? (*midr >> 4) & 0xfff : 0}].push_back(cpu);
    }
    std::vector<std::vector<unsigned int>> types;
    for (const auto& kind : kinds)
    {
        types.push_back(kind.second);
    }
    return types;
}

} // namespace

void SurveyLinuxTopology(const Probes::SourceTree& tree, const std::vector<unsigned int>& online,
                         Detection::IResultDatabase* db)
{
    AddNumaNodes(NumaNodes(tree), db);
    AddCoreTypes(CoreTypes(tree, online), db);
}

} // namespace SystemProbe

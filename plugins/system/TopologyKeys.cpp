/*
 * Writes lists of memory nodes and core kinds as a count followed by entries indexed by list
 * position. Callers must therefore sort the lists first; nothing is reordered here.
 */
#include "plugins/system/TopologyKeys.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/system/CpuList.h"

namespace SystemProbe
{

void AddNumaNodes(const std::vector<NumaNode>& nodes, Detection::IResultDatabase* db)
{
    if (nodes.empty())
    {
        return;
    }
    db->AddULong(ResultKeys::NumaNumNodes, static_cast<uint32_t>(nodes.size()));
    for (size_t index = 0; index < nodes.size(); ++index)
    {
        const int i = static_cast<int>(index);
        // The index is the position, not the node's number: nodes 0 and 2 are written at indexes 0
        // and 1 with ids 0 and 2.
        db->AddULong(ResultKeys::NumaNodeId, nodes[index].id, i);
        if (!nodes[index].processors.empty())
        {
            db->AddString(ResultKeys::NumaNodeProcessors,
                          FormatCpuList(nodes[index].processors).c_str(), i);
        }
        // An unset size writes no key, which keeps an unknown size apart from a known zero.
        if (nodes[index].memory)
        {
            db->AddUInt64(ResultKeys::NumaNodeMemory, *nodes[index].memory, i);
        }
    }
}

void AddCoreTypes(const std::vector<std::vector<unsigned int>>& kinds,
                  Detection::IResultDatabase* db)
{
    if (kinds.size() < 2)
    {
        return;
    }
    db->AddULong(ResultKeys::CpuNumCoreTypes, static_cast<uint32_t>(kinds.size()));
    for (size_t index = 0; index < kinds.size(); ++index)
    {
        // The fastest of three or more kinds is the prime core, the slowest the efficient one.
        const char* name = "performance";
        // The last kind is tested first, so two kinds become performance and efficient, and four
        // become prime, performance, performance, efficient.
        if (index + 1 == kinds.size())
        {
            name = "efficient";
        }
        else if (index == 0 && kinds.size() >= 3)
        {
            name = "prime";
        }
        const int i = static_cast<int>(index);
        db->AddString(ResultKeys::CpuCoreTypeName, name, i);
        db->AddString(ResultKeys::CpuCoreTypeProcessors, FormatCpuList(kinds[index]).c_str(), i);
    }
}

} // namespace SystemProbe

#pragma once

#include "results/IResultDatabase.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace SystemProbe
{

struct NumaNode
{
    uint32_t id = 0;
    std::vector<unsigned int> processors; // empty for a node of memory alone
    std::optional<uint64_t> memory;       // bytes
};

// Writes the NUMA keys; nothing for an empty list (a system without NUMA).
void AddNumaNodes(const std::vector<NumaNode>& nodes, Detection::IResultDatabase* db);

// Writes the core type keys from each kind's logical processors, fastest kind first; nothing
// when there are fewer than two kinds.
void AddCoreTypes(const std::vector<std::vector<unsigned int>>& kinds,
                  Detection::IResultDatabase* db);

} // namespace SystemProbe

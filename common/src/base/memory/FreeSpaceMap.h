#pragma once

#include "common/src/base/memory/AvlTree.h"

#include <cstdint>

namespace vek
{

// The free ranges of a region, kept in two AvlTrees (by start address and by length) whose
// nodes live in the free ranges themselves. Touching ranges are merged as they are inserted,
// and Allocate hands out the best fit. Lengths are counted in units of `unit` bytes (1 in a
// packed page, 4096 in a metapage). Ranges start at pointer-aligned addresses (the allocators'
// 16-byte blocks and pages do). Like AvlTree, it is set up in place with Init.
class FreeSpaceMap
{
public:
    // The bookkeeping written into the first bytes of every free range, which is therefore
    // never shorter than this.
    struct Range
    {
        AvlNode byAddress; // value: the range's start
        AvlNode bySize;    // value: the range's length in units
    };

    FreeSpaceMap() = default;
    FreeSpaceMap(const FreeSpaceMap&) = delete;
    FreeSpaceMap& operator=(const FreeSpaceMap&) = delete;

    void Init(std::uint32_t unit);

    // Adds the free range [start, start + unit * length), merging it with touching neighbours.
    void Insert(std::uintptr_t start, std::uint32_t length);

    // Takes `count` units from the smallest range that holds them (of equal ones, the one filed
    // last) and returns its start. When the rest would be shorter than a Range, the whole range
    // is handed out and `count` is raised to its length. The caller checks Largest() first; 0
    // is returned when no range is long enough.
    std::uintptr_t Allocate(std::uint32_t& count);

    // Length of the longest range, or 0 when the map is empty.
    std::uint32_t Largest() const;

    std::uint32_t Unit() const { return unit; }
    // The ranges in address order: each node's value is the start; RangeLength gives the length.
    const AvlTree& AddressTree() const { return addressTree; }
    const AvlTree& SizeTree() const { return sizeTree; }
    static std::uint32_t RangeLength(const AvlNode* addressNode);

private:
    // `range`, starting at `start` inside or just before `old`, takes `old`'s place in address
    // order and gets `length`.
    void TakePlace(Range* old, Range* range, std::uintptr_t start, std::uint32_t length);
    void Remove(Range* range);
    std::uintptr_t End(const Range* range) const;

    std::uint32_t unit;
    AvlTree addressTree;
    AvlTree sizeTree;
};

// A free range's bookkeeping is 40 bytes and the map 76 bytes on 32-bit (page headers embed it).
static_assert(sizeof(void*) != 4 || sizeof(FreeSpaceMap::Range) == 40,
              "a free range's bookkeeping is 40 bytes on 32-bit");
static_assert(sizeof(void*) != 4 || sizeof(FreeSpaceMap) == 76,
              "FreeSpaceMap is 76 bytes on 32-bit");

} // namespace vek

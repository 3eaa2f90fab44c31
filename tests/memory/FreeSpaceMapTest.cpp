#include "common/src/base/memory/FreeSpaceMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using vek::AvlNode;
using vek::FreeSpaceMap;

const std::uint32_t RangeBytes = sizeof(FreeSpaceMap::Range);

// A region of real memory, since the map keeps its bookkeeping inside the free ranges.
class Region
{
public:
    explicit Region(size_t bytes) : memory(bytes + 4096)
    {
        base = (reinterpret_cast<std::uintptr_t>(memory.data()) + 4095) & ~std::uintptr_t(4095);
    }
    std::uintptr_t At(size_t offset) const { return base + offset; }

private:
    std::vector<unsigned char> memory;
    std::uintptr_t base;
};

// The free ranges as (start, length) in address order, checking on the way that both trees
// hold the same ranges and that no two ranges touch.
std::vector<std::pair<std::uintptr_t, std::uint32_t>> Ranges(const FreeSpaceMap& map)
{
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> ranges;
    const vek::AvlTree& byAddress = map.AddressTree();
    for (const AvlNode* at = byAddress.FirstNode(); at != nullptr; at = byAddress.NextNode(at))
    {
        if (!ranges.empty())
        {
            EXPECT_LT(ranges.back().first + std::uintptr_t(map.Unit()) * ranges.back().second,
                      at->value)
                << "ranges overlap or touch";
        }
        ranges.emplace_back(at->value, FreeSpaceMap::RangeLength(at));
    }
    EXPECT_EQ(byAddress.Count(), map.SizeTree().Count());
    return ranges;
}

TEST(FreeSpaceMap, CarvesOrHandsOutTheWholeRange)
{
    // Over 1000 bytes: a tail of exactly one Range's bookkeeping stays free, a shorter one is
    // handed out with the block (960 and 970 on 32-bit). A carve shorter than the bookkeeping
    // leaves a tail whose bookkeeping overlaps the range's own.
    const struct
    {
        std::uint32_t request;
        std::uint32_t granted;
        std::uint32_t left;
    } cases[] = {
        {1000 - RangeBytes, 1000 - RangeBytes, RangeBytes},
        {1000 - RangeBytes + 10, 1000, 0},
        {1000, 1000, 0},
        {16, 16, 984},
        {RangeBytes - 8, RangeBytes - 8, 1008 - RangeBytes},
    };
    for (const auto& c : cases)
    {
        Region region(1000);
        FreeSpaceMap map;
        map.Init(1);
        map.Insert(region.At(0), 1000);
        std::uint32_t count = c.request;
        EXPECT_EQ(region.At(0), map.Allocate(count));
        EXPECT_EQ(c.granted, count);
        EXPECT_EQ(c.left, map.Largest());
        if (c.left != 0)
        {
            using Free = std::vector<std::pair<std::uintptr_t, std::uint32_t>>;
            EXPECT_EQ(Free({{region.At(c.granted), c.left}}), Ranges(map));
        }
    }
}

TEST(FreeSpaceMap, MergesTouchingRangesOnly)
{
    // Three 128-byte ranges at 0, 128 and 256, and one at 512 that touches none of them.
    const std::uint32_t Length = 128;
    const struct
    {
        std::vector<int> order; // indexes of the ranges, in insertion order
        size_t ranges;          // free ranges left
        std::uint32_t largest;
    } cases[] = {
        {{0, 2, 1}, 1, 384},    // left, right, then the middle joins both
        {{0, 1}, 1, 256},       // joins the range before it
        {{1, 0}, 1, 256},       // joins the range after it
        {{2, 0, 1, 4}, 2, 384}, // the far one stays apart
        {{0, 4, 2}, 3, 128},    // between two ranges it touches neither
    };
    for (const auto& c : cases)
    {
        Region region(5 * Length);
        FreeSpaceMap map;
        map.Init(1);
        for (int index : c.order)
        {
            map.Insert(region.At(index * Length), Length);
        }
        EXPECT_EQ(c.ranges, Ranges(map).size());
        EXPECT_EQ(c.ranges, map.SizeTree().Count());
        EXPECT_EQ(c.largest, map.Largest());
    }
}

// A model of the map: free ranges by start with their length and the order in which their
// lengths were filed, so that best fit among equal lengths prefers the latest.
class Model
{
public:
    explicit Model(std::uint32_t unit) : unit(unit) {}

    void Insert(std::uintptr_t start, std::uint32_t length)
    {
        auto next = free.lower_bound(start);
        if (next != free.end() && start + std::uintptr_t(unit) * length == next->first)
        {
            length += next->second.first;
            next = free.erase(next);
        }
        if (next != free.begin())
        {
            auto previous = std::prev(next);
            if (previous->first + std::uintptr_t(unit) * previous->second.first == start)
            {
                start = previous->first;
                length += previous->second.first;
                free.erase(previous);
            }
        }
        free[start] = {length, ++filed};
    }

    // The start the map must hand out and the count it must grant.
    std::pair<std::uintptr_t, std::uint32_t> Allocate(std::uint32_t count)
    {
        auto best = free.end();
        for (auto at = free.begin(); at != free.end(); ++at)
        {
            if (at->second.first >= count &&
                (best == free.end() || at->second.first < best->second.first ||
                 (at->second.first == best->second.first &&
                  at->second.second > best->second.second)))
            {
                best = at;
            }
        }
        const std::uintptr_t start = best->first;
        const std::uint32_t length = best->second.first;
        free.erase(best);
        if (std::uint64_t(unit) * (length - count) < RangeBytes)
        {
            return {start, length};
        }
        Insert(start + std::uintptr_t(unit) * count, length - count);
        return {start, count};
    }

    std::uint32_t Largest() const
    {
        std::uint32_t largest = 0;
        for (const auto& range : free)
        {
            largest = std::max(largest, range.second.first);
        }
        return largest;
    }

    std::vector<std::pair<std::uintptr_t, std::uint32_t>> Ranges() const
    {
        std::vector<std::pair<std::uintptr_t, std::uint32_t>> ranges;
        for (const auto& range : free)
        {
            ranges.emplace_back(range.first, range.second.first);
        }
        return ranges;
    }

    // Starts in size-tree order: by length, the latest filed first among equal lengths.
    std::vector<std::uintptr_t> BySize() const
    {
        std::vector<std::tuple<std::uint32_t, long, std::uintptr_t>> order;
        for (const auto& range : free)
        {
            order.emplace_back(range.second.first, -range.second.second, range.first);
        }
        std::sort(order.begin(), order.end());
        std::vector<std::uintptr_t> starts;
        for (const auto& entry : order)
        {
            starts.push_back(std::get<2>(entry));
        }
        return starts;
    }

private:
    std::uint32_t unit;
    long filed = 0;
    std::map<std::uintptr_t, std::pair<std::uint32_t, long>> free;
};

std::vector<std::uintptr_t> StartsBySize(const FreeSpaceMap& map)
{
    std::vector<std::uintptr_t> starts;
    const vek::AvlTree& bySize = map.SizeTree();
    for (const AvlNode* at = bySize.FirstNode(); at != nullptr; at = bySize.NextNode(at))
    {
        starts.push_back(reinterpret_cast<std::uintptr_t>(at - 1));
    }
    return starts;
}

// Random best-fit allocations and frees in random order over one region, compared with the
// model after every step; at the end everything is freed and one range remains.
void RunModel(std::uint32_t unit, std::uint32_t units, std::uint32_t maxRequest, unsigned seed)
{
    Region region(size_t(unit) * units);
    FreeSpaceMap map;
    map.Init(unit);
    Model model(unit);
    map.Insert(region.At(0), units);
    model.Insert(region.At(0), units);
    // Requests are multiples of `grain` units, as the allocators make them (16-byte blocks or
    // whole pages), so that ranges stay aligned; and every block must be able to hold a free
    // range's bookkeeping once it is freed.
    const std::uint32_t grain = unit == 1 ? 16 : 1;
    const std::uint32_t minGrains = (RangeBytes + unit * grain - 1) / (unit * grain);
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> blocks;
    std::mt19937 random(seed);

    auto check = [&](int step)
    {
        ASSERT_EQ(model.Ranges(), Ranges(map)) << "step " << step;
        ASSERT_EQ(model.BySize(), StartsBySize(map)) << "step " << step;
        ASSERT_EQ(model.Largest(), map.Largest()) << "step " << step;
    };
    for (int step = 0; step < 4000; ++step)
    {
        const std::uint32_t request =
            grain * (minGrains + random() % (maxRequest / grain - minGrains + 1));
        if (random() % 2 == 0 && map.Largest() >= request)
        {
            std::uint32_t count = request;
            const std::uintptr_t start = map.Allocate(count);
            ASSERT_EQ(model.Allocate(request), std::make_pair(start, count)) << "step " << step;
            blocks.emplace_back(start, count);
        }
        else if (!blocks.empty())
        {
            std::swap(blocks[random() % blocks.size()], blocks.back());
            map.Insert(blocks.back().first, blocks.back().second);
            model.Insert(blocks.back().first, blocks.back().second);
            blocks.pop_back();
        }
        check(step);
    }
    std::shuffle(blocks.begin(), blocks.end(), random);
    for (const auto& block : blocks)
    {
        map.Insert(block.first, block.second);
        model.Insert(block.first, block.second);
        check(-1);
    }
    using Free = std::vector<std::pair<std::uintptr_t, std::uint32_t>>;
    EXPECT_EQ(Free({{region.At(0), units}}), Ranges(map));
}

TEST(FreeSpaceMap, MatchesAnIntervalModelInBytes)
{
    RunModel(1, 256 * 1024, 3000, 11);
}

TEST(FreeSpaceMap, MatchesAnIntervalModelInPages)
{
    RunModel(4096, 512, 12, 12);
}

} // namespace

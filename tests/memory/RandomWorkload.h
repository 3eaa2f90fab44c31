#pragma once

#include "common/src/base/memory/Allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <random>

// Random mallocs, reallocs and frees of sizes in [minSize, maxSize] on one allocator. Every
// block carries a pattern derived from its address, checked before the block is freed or
// moved; after each step `check` sees the outstanding blocks (block -> size asked for).
inline void
RunRandomWorkload(vek::Allocator& allocator, uint32_t minSize, uint32_t maxSize, int steps,
                  const std::function<void(const std::map<unsigned char*, uint32_t>&)>& check)
{
    std::mt19937 random(20261214);
    std::map<unsigned char*, uint32_t> live;
    auto patternAt = [](const unsigned char* block, uint32_t i)
    { return static_cast<unsigned char>((reinterpret_cast<uintptr_t>(block) >> 4) * 7 + i); };
    auto fill = [&](unsigned char* block, uint32_t size)
    {
        for (uint32_t i = 0; i < size; ++i)
            block[i] = patternAt(block, i);
    };
    auto intact = [&](const unsigned char* block, uint32_t size)
    {
        for (uint32_t i = 0; i < size; ++i)
            if (block[i] != patternAt(block, i))
                return false;
        return true;
    };
    for (int step = 0; step < steps; ++step)
    {
        const unsigned int action = random() % 3;
        const uint32_t size = minSize + random() % (maxSize - minSize + 1);
        if (action == 0 || live.empty())
        {
            auto* block = static_cast<unsigned char*>(allocator.Malloc(size));
            ASSERT_NE(nullptr, block);
            fill(block, size);
            live[block] = size;
        }
        else
        {
            auto it = std::next(live.begin(), static_cast<long>(random() % live.size()));
            ASSERT_TRUE(intact(it->first, it->second)) << "block corrupted at step " << step;
            if (action == 1)
            {
                allocator.Free(it->first);
                live.erase(it);
            }
            else
            {
                const uint32_t kept = std::min(it->second, size);
                auto* moved = static_cast<unsigned char*>(allocator.Realloc(it->first, size));
                ASSERT_NE(nullptr, moved);
                // The prefix moves with the block; re-stamp it for its new address.
                for (uint32_t i = 0; i < kept; ++i)
                    ASSERT_EQ(patternAt(it->first, i), moved[i])
                        << "realloc lost data at step " << step;
                live.erase(it);
                fill(moved, size);
                live[moved] = size;
            }
        }
        check(live);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (const auto& entry : live)
    {
        ASSERT_TRUE(intact(entry.first, entry.second));
        allocator.Free(entry.first);
    }
}

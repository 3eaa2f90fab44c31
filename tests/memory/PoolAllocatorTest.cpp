/*
 * Checks a pool allocator that serves requests of up to 256 bytes from sixteen size classes, each
 * with pages cut into equal slots. The fixture pairs a pool with its own page manager, and the
 * tests compare slot sizes, class and total statistics, and pages in use after each series of
 * calls. They cover class boundaries, pages filling and emptying, resizing, falling back to a
 * bigger class when no page can be had, and freeing everything at once. A random workload then
 * checks the same counts against the set of live blocks.
 */
#include "common/src/base/memory/PoolAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "tests/base/ReportCapture.h"
#include "tests/memory/RandomWorkload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace
{

using vek::PoolAllocator;
using vek::PoolAllocatorPage;

// A pool over a private page manager, so that page counts are the pool's alone.
class PoolAllocatorTest : public ::testing::Test
{
protected:
    vek::PageManager pages;
    PoolAllocator pool{&pages};

    // Reads the slot size from the page that holds the block, so it shows the class that really
    // served it, which need not be the class of the request.
    uint32_t SlotSizeOf(void* block) { return PoolAllocatorPage::Of(block)->slotSize; }
};

TEST(PoolAllocatorClasses, BoundariesOfTheSixteenClasses)
{
    // Class n has slots of 16 * (n + 1) bytes, so each multiple of 16 is the last size of its
    // class: 32 is in class 1 and 33 in class 2. Size 0 shares class 0.
    const struct
    {
        uint32_t size;
        unsigned int expected;
    } cases[] = {{0, 0}, {1, 0}, {16, 0}, {17, 1}, {32, 1}, {33, 2}, {255, 15}, {256, 15}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, PoolAllocator::ClassOf(c.size)) << "size " << c.size;
    }
}

TEST_F(PoolAllocatorTest, ServesEachSizeFromItsClass)
{
    for (uint32_t size : {0u, 1u, 16u, 17u, 100u, 256u})
    {
        void* block = pool.Malloc(size);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
        // For 100 bytes the class is 6 and the slot 16 * 7 = 112 bytes.
        EXPECT_EQ(16 * (PoolAllocator::ClassOf(size) + 1), SlotSizeOf(block)) << "size " << size;
        EXPECT_EQ(&pool, pages.GetOwner(block));
        pool.Free(block);
    }
    // Has to exist before the refused call so that the report lands in its boxes.
    ReportCapture capture;
    EXPECT_EQ(nullptr, pool.Malloc(257));
    ASSERT_FALSE(capture.boxes.empty());
    // Position 0 means that the box text starts with this message; more may follow it.
    EXPECT_EQ(0u, capture.boxes[0].text.find("PoolAllocator::Malloc(): Unable to find a suitable "
                                             "page for allocation! Size: 257. Returning NULL."));
}

TEST_F(PoolAllocatorTest, APageHoldsItsCapacityAndIsReturnedWhenEmptied)
{
    // Division drops any tail too short for a slot. The 254 slots of the 32-bit layout take 4064
    // of the 4096 bytes.
    const uint32_t capacity = (4096 - PoolAllocatorPage::SlotAreaOffset) / 16;
    if (sizeof(void*) == 4)
    {
        EXPECT_EQ(254u, capacity);
    }
    std::vector<void*> blocks;
    for (uint32_t i = 0; i < capacity; ++i)
    {
        blocks.push_back(pool.Malloc(16));
        EXPECT_EQ(PoolAllocatorPage::Of(blocks[0]), PoolAllocatorPage::Of(blocks.back()));
    }
    EXPECT_EQ(1u, pool.ClassStatistics(0).pagesFull);
    void* next = pool.Malloc(16);
    EXPECT_NE(PoolAllocatorPage::Of(blocks[0]), PoolAllocatorPage::Of(next));
    EXPECT_EQ(2u, pool.TotalStatistics().pages);
    EXPECT_EQ(2u, pages.PagesInUse());

    // Freeing one block of the full page moves it behind the partial one: the next block
    // still comes from the head page.
    pool.Free(blocks[5]);
    EXPECT_EQ(0u, pool.ClassStatistics(0).pagesFull);
    // This block is not kept or freed, so the second page now holds two live blocks.
    EXPECT_EQ(PoolAllocatorPage::Of(next), PoolAllocatorPage::Of(pool.Malloc(16)));

    // The first page's last blocks go: the page goes back to the page manager at once.
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        // Block 5 was already freed above and must not be freed twice.
        if (i != 5)
        {
            pool.Free(blocks[i]);
        }
    }
    // Only the second page is left, held by its two live blocks.
    EXPECT_EQ(1u, pages.PagesInUse());
    EXPECT_EQ(1u, pool.TotalStatistics().pages);
}

TEST_F(PoolAllocatorTest, ReallocKeepsOrMovesByTheHalfRule)
{
    // Shrinking 48 to 12 moves to a 16-byte slot, while the same 12 bytes stay in a 32-byte slot.
    // A 16-byte slot has no smaller class to move to, and the last two cases outgrow their slots.
    const struct
    {
        uint32_t from;
        uint32_t to;
        uint32_t expectedSlot;
    } cases[] = {{48, 12, 16}, {32, 12, 32}, {16, 8, 16}, {32, 40, 48}, {64, 256, 256}};
    for (const auto& c : cases)
    {
        char* block = static_cast<char*>(pool.Malloc(c.from));
        std::memset(block, 0x5A, c.from);
        char* moved = static_cast<char*>(pool.Realloc(block, c.to));
        ASSERT_NE(nullptr, moved);
        EXPECT_EQ(c.expectedSlot, SlotSizeOf(moved)) << c.from << " -> " << c.to;
        EXPECT_EQ(c.expectedSlot == SlotSizeOf(block) && c.from == c.expectedSlot, moved == block);
        // Only the smaller of the two sizes is sure to hold the pattern; bytes gained by growing
        // have no defined content.
        for (uint32_t i = 0; i < std::min(c.from, c.to); ++i)
        {
            ASSERT_EQ(0x5A, moved[i]);
        }
        pool.Free(moved);
    }
    EXPECT_EQ(0u, pool.TotalStatistics().allocs);
}

TEST_F(PoolAllocatorTest, ARefusedPageIsServedFromABiggerClass)
{
    void* big = pool.Malloc(32);
    // Take the rest of the first region and forbid a second one.
    ASSERT_NE(nullptr, pages.AllocatePages(&pool, 15));
    // With the limit at what is already committed, class 0 cannot get a first page, but the page
    // of the 32-byte class still has free slots.
    pages.SetMaxReserved(pages.ReservedBytes());

    void* small = pool.Malloc(16);
    ASSERT_NE(nullptr, small);
    EXPECT_EQ(32u, SlotSizeOf(small));
    // The block counts in the class that served it, not in the one its size belongs to.
    EXPECT_EQ(2u, pool.ClassStatistics(1).allocs);
    EXPECT_EQ(0u, pool.ClassStatistics(0).allocs);
    pool.Free(small);
    pool.Free(big);
}

TEST_F(PoolAllocatorTest, FreeAllClearsCurrentStatisticsAndKeepsPeaks)
{
    // Sizes 16, 116 and 216 take turns and land in slots of 16, 128 and 224 bytes, so three
    // classes have pages to give back.
    for (int i = 0; i < 300; ++i)
    {
        pool.Malloc(16 + (i % 3) * 100);
    }
    // A copy, not a reference, so that FreeAll cannot change the values compared later.
    const vek::AllocatorStatistics before = pool.TotalStatistics();
    pool.FreeAll();
    const vek::AllocatorStatistics& after = pool.TotalStatistics();
    EXPECT_EQ(0u, after.allocs);
    EXPECT_EQ(0u, after.pages);
    EXPECT_EQ(0u, after.usedSize);
    EXPECT_EQ(before.peakAllocs, after.peakAllocs);
    EXPECT_EQ(before.peakPages, after.peakPages);
    EXPECT_EQ(300u, after.peakAllocs);
    EXPECT_EQ(0u, pages.PagesInUse());
}

TEST_F(PoolAllocatorTest, RandomWorkloadKeepsBlocksIntactAndCountsRight)
{
    RunRandomWorkload(pool, 1, 256, 20000,
                      [&](const std::map<unsigned char*, uint32_t>& live)
                      {
                          // Used size counts whole slots: a live block of 17 bytes adds 32.
                          uint32_t used = 0;
                          for (const auto& entry : live)
                              used += SlotSizeOf(entry.first);
                          // A failed ASSERT only leaves this lambda; it does not by itself end the
                          // workload.
                          ASSERT_EQ(live.size(), pool.TotalStatistics().allocs);
                          ASSERT_EQ(used, pool.TotalStatistics().usedSize);
                      });
    EXPECT_EQ(0u, pool.TotalStatistics().pages);
    EXPECT_EQ(0u, pages.PagesInUse());
}

} // namespace

/*
 * Checks how the allocator sizes blocks, chooses run lengths, files pages as free or full, and
 * returns runs. Every test works on a fresh allocator over its own page manager, so page and block
 * counts start at zero. Expected sizes come from the 16-byte header and 16-byte rounding, and
 * results are read back through block headers, the allocator's statistics and the page manager's
 * count of pages in use.
 */
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/DebuggerStream.h"
#include "common/src/base/DebuggerStreamBuffer.h"
#include "common/src/base/memory/PageManager.h"
#include "tests/base/ReportCapture.h"
#include "tests/memory/RandomWorkload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using vek::PackedAllocatorPage;
using vek::PackedBlockHeader;

const uint32_t Page = 4096;

// Gives the payload size without the header. It reads the header belonging to the pointer, so it
// must get a live block's payload address.
uint32_t SizeOf(void* payload)
{
    return PackedBlockHeader::Of(payload)->size;
}

// A "BigAlloc"-style allocator over a private page manager.
class PackedAllocatorTest : public ::testing::Test
{
protected:
    // Bytes of blocks a fresh 4-page run holds.
    const uint32_t area = 4 * Page - PackedAllocatorPage::BlockAreaOffset;
    // Declared before the allocator that keeps its address, so it is destroyed after it.
    vek::PageManager pages;
    vek::PackedAllocator packed{"BigAlloc", 256, &pages};
};

TEST_F(PackedAllocatorTest, TheSmallestBlockHoldsAFreeRangesBookkeeping)
{
    void* block = packed.Malloc(1);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
    // Rounds up to a multiple of 16. The header counts towards this minimum, so the payload is 16
    // bytes less: 48 gives 32.
    const uint32_t minimum = (sizeof(vek::FreeSpaceMap::Range) + 15) & ~15u;
    EXPECT_EQ(minimum - 16, SizeOf(block));
    if (sizeof(void*) == 4)
    {
        EXPECT_EQ(32u, SizeOf(block));
        EXPECT_EQ(128u, PackedAllocatorPage::BlockAreaOffset);
    }
    EXPECT_EQ(4u, packed.Statistics().pages);
    EXPECT_EQ(&packed, pages.GetOwner(block));
}

TEST_F(PackedAllocatorTest, RunLengthsFollowTheRequest)
{
    const uint32_t size = 5 * Page - 200;
    void* block = packed.Malloc(size);
    ASSERT_NE(nullptr, block);
    // With a 128-byte block area offset, 20280 becomes 20304 with header and rounding, and (20304
    // + 127) / 4096 + 1 gives 5 pages.
    const uint32_t need = (size + 16 + 15) & ~15u;
    const uint32_t expected =
        std::max(4u, (need + PackedAllocatorPage::BlockAreaOffset - 1) / Page + 1);
    if (sizeof(void*) == 4)
    {
        EXPECT_EQ(5u, expected);
    }
    EXPECT_EQ(expected, packed.Statistics().pages);
    packed.Free(block);
    EXPECT_EQ(0u, pages.PagesInUse());
}

TEST_F(PackedAllocatorTest, ALargeBlockIsFiledFullAndItsRunReturnedWhenFreed)
{
    // Header and offset come on top of 26 pages, so the run needs a 27th. With a 128-byte offset
    // 3952 bytes are left over, well above 256, yet the page must count as full.
    void* block = packed.Malloc(26 * Page);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(1u, packed.FullPageCount());
    EXPECT_EQ(0u, packed.FreePageCount());
    EXPECT_EQ(packed.Statistics().pages, packed.Statistics().pagesFull);
    packed.Free(block);
    EXPECT_EQ(0u, packed.FullPageCount());
    EXPECT_EQ(0u, packed.Statistics().pagesFull);
    EXPECT_EQ(0u, pages.PagesInUse());
}

TEST_F(PackedAllocatorTest, ATooShortRemainderIsHandedOutWithTheBlock)
{
    // Needs the whole area but 16 bytes: the 16-byte rest could not be filed.
    void* block = packed.Malloc(area - 32);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(area - 16, SizeOf(block));
    EXPECT_EQ(1u, packed.FullPageCount());
}

TEST_F(PackedAllocatorTest, PagesMoveBetweenTheTreesAcrossTheThreshold)
{
    void* first = packed.Malloc(2000);
    // 2000 bytes plus the header are 2016, already a multiple of 16.
    const uint32_t rest = area - 2016;
    // Leaves 176 bytes: at most the threshold, so the page is full.
    void* second = packed.Malloc(rest - 16 - 176);
    EXPECT_EQ(1u, packed.FullPageCount());
    EXPECT_EQ(4u, packed.Statistics().pagesFull);

    packed.Free(first);
    // The freed 2016 bytes exceed the threshold of 256, so the whole four-page run leaves the full
    // count.
    EXPECT_EQ(0u, packed.FullPageCount());
    EXPECT_EQ(1u, packed.FreePageCount());
    EXPECT_EQ(0u, packed.Statistics().pagesFull);
    // Filed again under its new largest range, it serves the next request.
    void* third = packed.Malloc(1000);
    EXPECT_EQ(pages.GetRunStart(second), pages.GetRunStart(third));
}

TEST_F(PackedAllocatorTest, ReallocKeepsOrMovesByTheHalfRule)
{
    char* block = static_cast<char*>(packed.Malloc(112));
    ASSERT_EQ(112u, SizeOf(block));
    EXPECT_EQ(block, packed.Realloc(block, 20));
    // Writing all 112 bytes relies on the block having kept its full size when it was reallocated
    // to 20.
    std::fill(block, block + 112, 'q');
    char* moved = static_cast<char*>(packed.Realloc(block, 48));
    EXPECT_NE(block, moved);
    EXPECT_EQ(std::string(48, 'q'), std::string(moved, 48));
    char* grown = static_cast<char*>(packed.Realloc(moved, 5000));
    EXPECT_EQ(std::string(48, 'q'), std::string(grown, 48));
    packed.Free(grown);
    // Zero shows that each move also released the block it copied from.
    EXPECT_EQ(0u, packed.Statistics().allocs);
}

TEST_F(PackedAllocatorTest, RandomWorkloadKeepsBlocksIntactAndCountsRight)
{
    RunRandomWorkload(packed, 200, 9000, 6000,
                      [&](const std::map<unsigned char*, uint32_t>& live)
                      {
                          // Sums header sizes, not requested ones, because rounding can make a
                          // block larger than its request.
                          uint32_t used = 0;
                          for (const auto& entry : live)
                              used += SizeOf(entry.first);
                          ASSERT_EQ(live.size(), packed.Statistics().allocs);
                          ASSERT_EQ(used, packed.Statistics().usedSize);
                          ASSERT_EQ(packed.Statistics().pages, pages.PagesInUse());
                      });
    EXPECT_EQ(0u, packed.Statistics().pages);
    EXPECT_EQ(0u, pages.PagesInUse());
}

// A page dump that meets a free range outside the block area stops: no free list follows.
TEST_F(PackedAllocatorTest, APageDumpStopsAtAFreeRangeOutsideTheBlockArea)
{
    ReportCapture capture;
    // The live neighbours on both sides keep the freed middle block from merging, so its range
    // starts at its own header.
    void* first = packed.Malloc(100);
    void* second = packed.Malloc(100);
    void* third = packed.Malloc(100);
    packed.Free(second);
    // The freed block's range now claims to start at the end of the run.
    vek::AvlNode& node =
        reinterpret_cast<vek::FreeSpaceMap::Range*>(PackedBlockHeader::Of(second))->byAddress;
    const uintptr_t start = node.value;
    node.value = static_cast<PackedAllocatorPage*>(pages.GetRunStart(first))->End();
    vek::DebuggerStreamBuffer buffer;
    vek::DebuggerStream stream(&buffer);
    packed.DumpStatistics(2 | 8, nullptr, nullptr, &stream, nullptr);
    // The true start is back before the neighbours are freed and their space joins this range.
    node.value = start;

    std::string dump;
    // The output arrives in pieces, so they are joined before searching.
    for (const std::string& text : capture.outputs)
    {
        dump += text;
    }
    EXPECT_NE(std::string::npos, dump.find("Dumping page statistics for PackedAllocator"));
    EXPECT_EQ(std::string::npos, dump.find("Freelist PackedAllocatorPage")) << dump;
    EXPECT_EQ(std::string::npos, dump.find("Number of")) << dump;
    EXPECT_NE(std::string::npos, dump.find("End of page statistics for PackedAllocator"));
    packed.Free(first);
    packed.Free(third);
    EXPECT_EQ(0u, pages.PagesInUse());
}

TEST_F(PackedAllocatorTest, FreeAllGivesEveryRunBackAndKeepsPeaks)
{
    for (int i = 0; i < 50; ++i)
    {
        // The pointers are dropped on purpose: FreeAll must find the blocks, from 300 to 34600
        // bytes, by itself.
        packed.Malloc(300 + 700 * i);
    }
    const uint32_t peakPages = packed.Statistics().peakPages;
    packed.FreeAll();
    EXPECT_EQ(0u, packed.Statistics().pages);
    EXPECT_EQ(0u, packed.Statistics().allocs);
    EXPECT_EQ(peakPages, packed.Statistics().peakPages);
    EXPECT_EQ(0u, pages.PagesInUse());
}

} // namespace

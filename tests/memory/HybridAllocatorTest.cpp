#include "common/src/base/memory/HybridAllocator.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/MemoryException.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PoolAllocator.h"
#include "common/src/base/memory/PoolAllocatorPage.h"
#include "tests/base/ReportCapture.h"
#include "tests/memory/RandomWorkload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// The general allocator's arrangement over a private page manager.
class HybridAllocatorTest : public ::testing::Test
{
protected:
    vek::PageManager pages;
    vek::PoolAllocator pool{&pages};
    vek::PackedAllocator packed{"BigAlloc", 256, &pages};
    vek::HybridAllocator hybrid{&pool, false, &packed, false, &pages};

    // Freed small blocks wait in this thread's cache until a reading of the pages takes them
    // back.
    uint32_t PagesInUse()
    {
        vek::PoolAllocator::ReclaimEveryCache();
        return pages.PagesInUse();
    }
};

TEST_F(HybridAllocatorTest, SendsEachSizeToThePartThatAdmitsIt)
{
    const struct
    {
        uint32_t size;
        bool pool;
    } cases[] = {{0, true}, {1, true}, {241, true}, {256, true}, {257, false}, {100000, false}};
    for (const auto& c : cases)
    {
        void* block = hybrid.Malloc(c.size);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(c.pool ? static_cast<vek::Allocator*>(&pool) : &packed, pages.GetOwner(block))
            << "size " << c.size;
        hybrid.Free(block);
    }
    EXPECT_EQ(256u, pool.GetMaxAllocSize());
    EXPECT_EQ(0xFFFFFFFFu, hybrid.GetMaxAllocSize());
}

TEST_F(HybridAllocatorTest, ReallocMovesBlocksAcrossTheLimitWithTheirContent)
{
    char* block = static_cast<char*>(hybrid.Malloc(200));
    std::fill(block, block + 200, 'h');
    char* grown = static_cast<char*>(hybrid.Realloc(block, 300));
    EXPECT_EQ(&packed, pages.GetOwner(grown));
    EXPECT_EQ(std::string(200, 'h'), std::string(grown, 200));

    char* shrunk = static_cast<char*>(hybrid.Realloc(grown, 100));
    EXPECT_EQ(&pool, pages.GetOwner(shrunk));
    EXPECT_EQ(std::string(100, 'h'), std::string(shrunk, 100));

    // Zero bytes are served as one, from the smallest class.
    char* empty = static_cast<char*>(hybrid.Realloc(shrunk, 0));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(16u, vek::PoolAllocatorPage::Of(empty)->slotSize);
    hybrid.Free(empty);
    EXPECT_EQ(0u, PagesInUse());
}

// Near 4 GB no run of pages can hold a block: every such size fails like exhaustion, whether
// asked for directly, through AllocOrThrow or by a block growing or moving into the packed part.
TEST_F(HybridAllocatorTest, SizesNearFourGigabytesFailLikeExhaustion)
{
    ReportCapture capture;
    // The edges of the band whose run length used to wrap (from 0xFFFFFF11 on 64-bit, from
    // 0xFFFFFF71 on 32-bit, up to 0xFFFFFFE0), and sizes that cannot even be rounded.
    const uint32_t sizes[] = {0xFFFFFF10u, 0xFFFFFF11u, 0xFFFFFF70u, 0xFFFFFF71u,
                              0xFFFFFF80u, 0xFFFFFFE0u, 0xFFFFFFE1u, 0xFFFFFFFFu};
    char* small = static_cast<char*>(hybrid.Malloc(100));
    char* large = static_cast<char*>(hybrid.Malloc(1000));
    ASSERT_NE(nullptr, small);
    ASSERT_NE(nullptr, large);
    std::fill(small, small + 100, 's');
    std::fill(large, large + 1000, 'l');
    for (uint32_t size : sizes)
    {
        capture.outputs.clear();
        EXPECT_EQ(nullptr, hybrid.Malloc(size)) << size;
        std::string written;
        for (const std::string& text : capture.outputs)
        {
            written += text;
        }
        EXPECT_NE(std::string::npos,
                  written.find("PackedAllocator::Malloc(): Unable to find a suitable page for "
                               "allocation! Size: " +
                               std::to_string(size) + ". Returning NULL."))
            << size;
        EXPECT_THROW(vek::AllocOrThrow(&hybrid, size), vek::MemoryException) << size;
        EXPECT_EQ(nullptr, hybrid.Realloc(small, size)) << size;
        EXPECT_EQ(nullptr, hybrid.Realloc(large, size)) << size;
    }
    ASSERT_FALSE(capture.boxes.empty());
    EXPECT_EQ("Warning", capture.boxes[0].caption);
    // The blocks that could not grow are still there, unchanged.
    EXPECT_EQ(std::string(100, 's'), std::string(small, 100));
    EXPECT_EQ(std::string(1000, 'l'), std::string(large, 1000));
    hybrid.Free(small);
    hybrid.Free(large);
    EXPECT_EQ(0u, PagesInUse());
}

// A block kept in place by a shrinking Realloc still counts as requested what freeing it takes
// away, so the counters come back to zero instead of wrapping.
TEST_F(HybridAllocatorTest, AKeptBlockIsCountedAsFreeingItUncounts)
{
    void* small = hybrid.Malloc(100);
    void* large = hybrid.Malloc(1000);
    ASSERT_EQ(small, hybrid.Realloc(small, 60));
    ASSERT_EQ(large, hybrid.Realloc(large, 600));
    hybrid.Free(small);
    hybrid.Free(large);
    const vek::AllocatorStatistics counts[] = {pool.TotalStatistics(), pool.ClassStatistics(6),
                                               packed.Statistics()};
    for (const vek::AllocatorStatistics& statistics : counts)
    {
        EXPECT_EQ(0u, statistics.reqSize);
        EXPECT_EQ(0u, statistics.usedSize);
        EXPECT_EQ(statistics.peakUsedSize, statistics.peakReqSize);
    }
    // The next block does not push the peak to the wrapped value.
    hybrid.Free(hybrid.Malloc(100));
    EXPECT_EQ(112u, pool.TotalStatistics().peakReqSize);
}

TEST_F(HybridAllocatorTest, RandomWorkloadAcrossBothParts)
{
    RunRandomWorkload(
        hybrid, 0, 2000, 20000,
        [&](const std::map<unsigned char*, uint32_t>& live)
        { ASSERT_EQ(live.size(), pool.TotalStatistics().allocs + packed.Statistics().allocs); });
    EXPECT_EQ(0u, PagesInUse());
}

// A hybrid made afresh on the stack, over the process's page manager after the general
// allocator has taken and given back pages there, refuses sizes near 4 GB like exhaustion and
// serves ordinary sizes afterwards. 0xFFFFF000 passes the packed part's own check and asks the
// page manager for a run whose byte size does not fit 32 bits; on 32-bit, 0xFFFE0000 gets as far
// as the system's commit, which refuses it.
TEST(HybridAllocatorOnTheStack, RefusesSizesNearFourGigabytesAfterOrdinaryAllocations)
{
    ReportCapture capture;
    vek::Allocator* general = vek::GetAllocator(vek::AllocatorGeneral);
    ASSERT_NE(nullptr, general);
    for (uint32_t size : {0u, 16u, 256u, 257u, 100000u})
    {
        char* block = static_cast<char*>(general->Malloc(size));
        ASSERT_NE(nullptr, block) << size;
        block = static_cast<char*>(general->Realloc(block, size + 300));
        ASSERT_NE(nullptr, block) << size;
        block = static_cast<char*>(general->Realloc(block, 0));
        ASSERT_NE(nullptr, block) << size;
        general->Free(block);
    }

    vek::PoolAllocator pool;
    vek::PackedAllocator packed{"BigAlloc", 256};
    vek::HybridAllocator hybrid{&pool, false, &packed, false};
    vek::PageManager* pages = vek::PageManager::Get();
    const uint32_t pagesInUse = pages->PagesInUse();
    std::vector<uint32_t> sizes = {0xFFFFFFFFu, 0xFFFFFFF1u, 0xFFFFFFF0u, 0xFFFFFFE8u, 0xFFFFF000u};
    if (sizeof(void*) == 4)
    {
        sizes.push_back(0xFFFE0000u);
    }
    for (uint32_t size : sizes)
    {
        EXPECT_EQ(nullptr, hybrid.Malloc(size)) << size;
        EXPECT_EQ(nullptr, packed.Malloc(size)) << size;
    }
    EXPECT_THROW(vek::AllocOrThrow(&hybrid, 0xFFFFFFF8u), vek::MemoryException);
    EXPECT_FALSE(capture.boxes.empty());
    // Nothing was left half made: no page was taken, and both parts still serve and give
    // everything back.
    EXPECT_EQ(pagesInUse, pages->PagesInUse());
    void* small = hybrid.Malloc(100);
    void* large = hybrid.Malloc(5000);
    EXPECT_EQ(&pool, pages->GetOwner(small));
    EXPECT_EQ(&packed, pages->GetOwner(large));
    hybrid.Free(small);
    hybrid.Free(large);
    EXPECT_EQ(0u, packed.Statistics().allocs);
    EXPECT_EQ(0u, pool.TotalStatistics().allocs);
}

} // namespace

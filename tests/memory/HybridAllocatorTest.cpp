#include "common/src/base/memory/HybridAllocator.h"
#include "common/src/base/memory/MemoryException.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PoolAllocator.h"
#include "common/src/base/memory/PoolAllocatorPage.h"
#include "tests/base/ReportCapture.h"
#include "tests/memory/RandomWorkload.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(0u, pages.PagesInUse());
}

TEST_F(HybridAllocatorTest, ASizeThatCannotBeRoundedFailsInsteadOfWrapping)
{
    ReportCapture capture;
    for (uint32_t size : {0xFFFFFFFFu, 0xFFFFFFF8u, 0xFFFFFFF0u - 8})
    {
        EXPECT_EQ(nullptr, hybrid.Malloc(size)) << size;
    }
    // Each failure is the exhaustion warning (then its "see again?" question).
    ASSERT_FALSE(capture.boxes.empty());
    EXPECT_EQ(0u,
              capture.boxes[0].text.find("PackedAllocator::Malloc(): Unable to find a suitable "
                                         "page for allocation! Size: 4294967295. Returning NULL."));
    EXPECT_EQ("Warning", capture.boxes[0].caption);
    EXPECT_THROW(vek::AllocOrThrow(&hybrid, 0xFFFFFFFFu), vek::MemoryException);
    void* block = hybrid.Malloc(64);
    EXPECT_EQ(nullptr, hybrid.Realloc(block, 0xFFFFFFFFu));
    hybrid.Free(block);
}

TEST_F(HybridAllocatorTest, RandomWorkloadAcrossBothParts)
{
    RunRandomWorkload(
        hybrid, 0, 2000, 20000,
        [&](const std::map<unsigned char*, uint32_t>& live)
        { ASSERT_EQ(live.size(), pool.TotalStatistics().allocs + packed.Statistics().allocs); });
    EXPECT_EQ(0u, pages.PagesInUse());
}

} // namespace

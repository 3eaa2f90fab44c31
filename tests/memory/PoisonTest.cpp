#include "common/src/base/memory/FreeSpaceMap.h"
#include "common/src/base/memory/HybridAllocator.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PoolAllocator.h"

#include <gtest/gtest.h>

namespace
{

// Under AddressSanitizer the allocators mark free memory inside their pages, so touching it
// is reported as it is for malloc's blocks. Other builds have nothing to check.
class PoisonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
#if !defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "built without AddressSanitizer";
#endif
    }

    vek::PageManager pages;
    vek::PoolAllocator pool{&pages};
    vek::PackedAllocator packed{"BigAlloc", 256, &pages};
    vek::HybridAllocator hybrid{&pool, false, &packed, false, &pages};
};

// Writes one byte where the allocator no longer (or never) handed out memory.
void Touch(volatile char* p)
{
    *p = 1;
}

TEST_F(PoisonTest, AFreedPoolSlotIsCaught)
{
    char* block = static_cast<char*>(hybrid.Malloc(64));
    hybrid.Free(block);
    EXPECT_DEATH(Touch(block + 40), "use-after-poison");
}

TEST_F(PoisonTest, AFreedPackedBlockIsCaught)
{
    char* keep = static_cast<char*>(hybrid.Malloc(1000));
    char* block = static_cast<char*>(hybrid.Malloc(1000));
    hybrid.Free(block);
    EXPECT_DEATH(Touch(block + 500), "use-after-poison");
    hybrid.Free(keep);
}

TEST_F(PoisonTest, AnOverflowIntoTheFreeRestOfAPackedPageIsCaught)
{
    char* block = static_cast<char*>(hybrid.Malloc(1000));
    const uint32_t size = vek::PackedBlockHeader::Of(block)->size;
    EXPECT_DEATH(Touch(block + size + sizeof(vek::FreeSpaceMap::Range) + 32), "use-after-poison");
    hybrid.Free(block);
}

TEST_F(PoisonTest, PagesGivenBackToThePageManagerAreCaught)
{
    char* block = static_cast<char*>(pages.AllocatePages(&pool, 2));
    pages.FreePages(&pool, block, 2);
    EXPECT_DEATH(Touch(block + 4096 + 100), "use-after-poison");
}

} // namespace

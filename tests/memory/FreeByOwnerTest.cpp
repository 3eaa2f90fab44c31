/*
 * Frees blocks without naming their allocator and checks that each returns to the one owning its
 * page. Reuse of the same address proves the return, and a stack address must end the process.
 */
#include "common/src/base/memory/FreeByOwner.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/PageManager.h"
#include "platform/MessageBox.h"
#include "tests/memory/AnswerNo.h"

#include <gtest/gtest.h>

namespace
{

TEST(FreeByOwner, GivesEachBlockBackToTheAllocatorOwningItsPage)
{
    vek::Allocator* general = vek::GetAllocator(vek::AllocatorGeneral);
    vek::Allocator* pool = vek::GetAllocator(vek::AllocatorPool);
    vek::Allocator* packed = vek::GetAllocator(vek::AllocatorPacked);
    void* small = general->Malloc(100);
    void* large = general->Malloc(1000);
    ASSERT_EQ(pool, vek::PageManager::Get()->GetOwner(small));
    ASSERT_EQ(packed, vek::PageManager::Get()->GetOwner(large));

    vek::FreeByOwner(small);
    vek::FreeByOwner(large);
    vek::FreeByOwner(nullptr);
    // The freed slot and block are the first to be handed out again.
    EXPECT_EQ(small, pool->Malloc(100));
    EXPECT_EQ(large, packed->Malloc(1000));
    // The blocks were taken from the two parts directly, yet the general allocator can free both.
    general->Free(small);
    general->Free(large);
}

TEST(FreeByOwnerDeathTest, ABlockNoAllocatorOwnsEndsTheProcess)
{
    int onTheStack = 0;
    EXPECT_DEATH(
        {
            platform::SetMessageBoxHandler(&AnswerNo, nullptr);
            vek::FreeByOwner(&onTheStack);
        },
        "Unable to find an allocator owner for allocation at address: 0x\\w+");
}

} // namespace

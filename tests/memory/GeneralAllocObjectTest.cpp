/*
 * Checks that classes derived from GeneralAllocObject get their memory through the general
 * allocator. The size of the object decides which part serves it, and the parts' block counts show
 * that new takes one block and delete gives it back.
 */
#include "common/src/base/memory/GeneralAllocObject.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/MemoryException.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PoolAllocator.h"
#include "tests/base/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{

struct Small : vek::GeneralAllocObject
{
    char bytes[40];
};

struct Large : vek::GeneralAllocObject
{
    char bytes[4000];
};

// Objects come from the general allocator's parts and go back to the part owning their page.
TEST(GeneralAllocObject, ComesFromTheGeneralAllocatorAndGoesBackToItsOwner)
{
    vek::GetAllocator(vek::AllocatorGeneral);
    auto* pool = static_cast<vek::PoolAllocator*>(vek::GetAllocator(vek::AllocatorPool));
    auto* packed = static_cast<vek::PackedAllocator*>(vek::GetAllocator(vek::AllocatorPacked));
    // Other tests in the process may still hold blocks, so the counts are compared with these
    // starting values and not with zero.
    const uint32_t poolBlocks = pool->TotalStatistics().allocs;
    const uint32_t packedBlocks = packed->Statistics().allocs;

    Small* small = new Small;
    Large* large = new Large;
    EXPECT_EQ(pool, vek::PageManager::Get()->GetOwner(small));
    EXPECT_EQ(packed, vek::PageManager::Get()->GetOwner(large));
    EXPECT_EQ(poolBlocks + 1, pool->TotalStatistics().allocs);
    EXPECT_EQ(packedBlocks + 1, packed->Statistics().allocs);
    delete small;
    delete large;
    EXPECT_EQ(poolBlocks, pool->TotalStatistics().allocs);
    EXPECT_EQ(packedBlocks, packed->Statistics().allocs);
}

TEST(GeneralAllocObject, RunningOutThrowsTheRuntimesException)
{
    ReportCapture capture; // answers the allocator's warning
    // Calls the operator directly, since no real object has this size; no constructor runs, and
    // the failure must arrive as an exception instead of a null pointer.
    EXPECT_THROW(Small::operator new(0xFFFFFFFFu), vek::MemoryException);
}

} // namespace

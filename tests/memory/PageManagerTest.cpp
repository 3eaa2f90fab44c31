#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/HeapAllocator.h"
#include "common/src/base/memory/PageManagerNative.h"

#include "platform/MessageBox.h"
#include "tests/memory/AnswerNo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using vek::PageManager;

const uintptr_t Page = 4096;

uintptr_t Address(void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

// A private page manager with one registered owner (only its identity matters).
class PageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { pages.RegisterAllocator(&owner); }
    void TearDown() override { pages.UnregisterAllocator(&owner); }

    PageManager pages;
    vek::HeapAllocator owner;
};

TEST_F(PageManagerTest, FirstPageCommitsOneRegionThatServesTheNextFifteen)
{
    void* first = pages.AllocatePages(&owner, 1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0u, Address(first) % Page);
    EXPECT_EQ(0x10000u, pages.ReservedBytes());
    for (int i = 0; i < 15; ++i)
    {
        void* next = pages.AllocatePages(&owner, 1);
        ASSERT_NE(nullptr, next);
        EXPECT_LT(Address(next) - Address(first), 16 * Page);
    }
    EXPECT_EQ(0x10000u, pages.ReservedBytes());
    EXPECT_NE(nullptr, pages.AllocatePages(&owner, 1));
    EXPECT_EQ(0x20000u, pages.ReservedBytes());
}

TEST_F(PageManagerTest, ALargeRunCommitsARegionRoundedToSixtyFourKilobytes)
{
    ASSERT_NE(nullptr, pages.AllocatePages(&owner, 20));
    EXPECT_EQ(0x20000u, pages.ReservedBytes());
    EXPECT_EQ(20u, pages.PagesInUse());
}

TEST_F(PageManagerTest, EveryPageOfARunNamesItsOwnerAndRunStart)
{
    pages.AllocatePages(&owner, 2);
    char* run = static_cast<char*>(pages.AllocatePages(&owner, 5));
    ASSERT_NE(nullptr, run);
    for (uintptr_t page = 0; page < 5; ++page)
    {
        EXPECT_EQ(&owner, pages.GetOwner(run + page * Page + 100));
        EXPECT_EQ(run, pages.GetRunStart(run + page * Page + 100));
    }
    EXPECT_EQ(run, pages.GetRunStart(run + 2 * Page + 4095));
    int onTheStack = 0;
    EXPECT_EQ(nullptr, pages.GetOwner(&onTheStack));
}

// The range the system reports holds what it commits, at every pointer width.
TEST_F(PageManagerTest, RunsLieInTheApplicationAddressRange)
{
    const platform::AddressRange range = vek::PageManagerNative::Get()->GetAddressRange();
    EXPECT_EQ(0u, range.lowest % Page);
    EXPECT_EQ(0u, range.highest % Page);
    for (uint32_t count : {1u, 16u, 300u})
    {
        const uintptr_t run = Address(pages.AllocatePages(&owner, count));
        ASSERT_NE(0u, run) << count;
        EXPECT_LE(range.lowest, run) << count;
        EXPECT_LE(run + count * Page, range.highest) << count;
    }
}

TEST_F(PageManagerTest, TheOldestRegionIsKeptAndYoungerOnesAreReleasedWhenEmptied)
{
    void* oldest = pages.AllocatePages(&owner, 16);
    void* younger = pages.AllocatePages(&owner, 16);
    ASSERT_NE(nullptr, oldest);
    ASSERT_NE(nullptr, younger);
    EXPECT_EQ(0x20000u, pages.ReservedBytes());

    pages.FreePages(&owner, younger, 16);
    EXPECT_EQ(0x10000u, pages.ReservedBytes());
    EXPECT_EQ(nullptr, pages.GetOwner(younger));

    pages.FreePages(&owner, oldest, 16);
    EXPECT_EQ(0x10000u, pages.ReservedBytes());
    EXPECT_EQ(0u, pages.PagesInUse());
    // The kept region serves again without committing more.
    EXPECT_EQ(oldest, pages.AllocatePages(&owner, 16));
    EXPECT_EQ(0x10000u, pages.ReservedBytes());
}

// An emptied younger region leaves the page map at once; its memory waits, within the spare
// limit, for the next region of its size instead of going back to the system.
TEST_F(PageManagerTest, AnEmptiedRegionIsKeptAsASpareWithinTheLimit)
{
    pages.SetSpareLimit(0x20000);
    ASSERT_NE(nullptr, pages.AllocatePages(&owner, 16));
    std::vector<void*> younger;
    for (uint32_t count : {16u, 16u, 32u})
    {
        younger.push_back(pages.AllocatePages(&owner, count));
        ASSERT_NE(nullptr, younger.back());
    }
    pages.FreePages(&owner, younger[0], 16);
    pages.FreePages(&owner, younger[1], 16);
    EXPECT_EQ(0x30000u, pages.ReservedBytes());
    EXPECT_EQ(0x20000u, pages.SpareBytes());
    EXPECT_EQ(nullptr, pages.GetOwner(younger[0]));
    // The spares fill the limit: the 128 KB region goes back to the system.
    pages.FreePages(&owner, younger[2], 32);
    EXPECT_EQ(0x10000u, pages.ReservedBytes());
    EXPECT_EQ(0x20000u, pages.SpareBytes());

    // The newest spare serves first, and only a region of its size.
    void* reused = pages.AllocatePages(&owner, 16);
    EXPECT_EQ(younger[1], reused);
    EXPECT_EQ(&owner, pages.GetOwner(reused));
    EXPECT_EQ(0x10000u, pages.SpareBytes());
    ASSERT_NE(nullptr, pages.AllocatePages(&owner, 32));
    EXPECT_EQ(0x10000u, pages.SpareBytes());
    EXPECT_EQ(0x40000u, pages.ReservedBytes());

    pages.SetSpareLimit(0);
    EXPECT_EQ(0u, pages.SpareBytes());
}

TEST_F(PageManagerTest, SparesStayWithinTheLimitOnCommittedMemory)
{
    ASSERT_NE(nullptr, pages.AllocatePages(&owner, 16));
    void* younger = pages.AllocatePages(&owner, 16);
    pages.FreePages(&owner, younger, 16);
    ASSERT_EQ(0x10000u, pages.SpareBytes());
    pages.SetMaxReserved(pages.ReservedBytes());
    EXPECT_EQ(nullptr, pages.AllocatePages(&owner, 16));
    EXPECT_EQ(0x10000u, pages.SpareBytes());

    // Spares count as committed: a fresh region that the limit admits only without them
    // releases them first.
    pages.SetMaxReserved(0x30000);
    void* large = pages.AllocatePages(&owner, 32);
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(0x30000u, pages.ReservedBytes());
    EXPECT_EQ(0u, pages.SpareBytes());

    // A region rounded up past the limit leaves no room for any spare.
    pages.FreePages(&owner, large, 32);
    ASSERT_EQ(0x20000u, pages.SpareBytes());
    pages.SetMaxReserved(0x18000);
    ASSERT_NE(nullptr, pages.AllocatePages(&owner, 1));
    EXPECT_EQ(0x20000u, pages.ReservedBytes());
    EXPECT_EQ(0u, pages.SpareBytes());
}

TEST_F(PageManagerTest, FreedRunsMergeBackIntoOneRange)
{
    std::vector<void*> runs;
    for (int i = 0; i < 4; ++i)
    {
        runs.push_back(pages.AllocatePages(&owner, 4));
    }
    for (int i : {0, 2, 1, 3})
    {
        pages.FreePages(&owner, runs[i], 4);
    }
    EXPECT_EQ(runs[0], pages.AllocatePages(&owner, 16));
    EXPECT_EQ(0x10000u, pages.ReservedBytes());
}

TEST_F(PageManagerTest, RefusesWhatTheLimitDoesNotAllow)
{
    ASSERT_NE(nullptr, pages.AllocatePages(&owner, 16));
    pages.SetMaxReserved(pages.ReservedBytes());
    EXPECT_EQ(nullptr, pages.AllocatePages(&owner, 1));
    // A run whose byte size does not fit 32 bits is refused, never wrapped.
    EXPECT_EQ(nullptr, pages.AllocatePages(&owner, 0x100000));
}

// A 64-bit process may commit more than 4 GB: the count and the limit are not taken modulo
// 4 GB. Seventeen regions of the largest run (0xFFF0000 bytes each) pass 4 GB.
TEST_F(PageManagerTest, CountsAndLimitsCommittedMemoryBeyondFourGigabytes)
{
    if (sizeof(void*) == 4)
    {
        GTEST_SKIP() << "a 32-bit process cannot commit 4 GB";
    }
    const uint32_t run = 0xFFEF;
    const uintptr_t region = 0xFFF0000;
    const int regions = 17;
    pages.SetMaxReserved(regions * region);
    std::vector<void*> runs;
    for (int i = 0; i < regions; ++i)
    {
        runs.push_back(pages.AllocatePages(&owner, run));
        ASSERT_NE(nullptr, runs.back()) << i;
    }
    EXPECT_EQ(regions * region, pages.ReservedBytes());
    EXPECT_EQ(nullptr, pages.AllocatePages(&owner, run));
    for (void* taken : runs)
    {
        pages.FreePages(&owner, taken, run);
    }
    // The oldest region stays; the others are too large to be kept as spares.
    EXPECT_EQ(region, pages.ReservedBytes());
}

TEST(PageManagerRegistry, ReusesFreedEntriesAndGrowsByEight)
{
    PageManager pages;
    std::vector<vek::HeapAllocator> owners(10);
    for (auto& o : owners)
    {
        pages.RegisterAllocator(&o);
    }
    EXPECT_EQ(9u, pages.FindAllocatorIndex(&owners[9]));
    pages.UnregisterAllocator(&owners[3]);
    EXPECT_EQ(PageManager::NoIndex, pages.FindAllocatorIndex(&owners[3]));
    pages.RegisterAllocator(&owners[3]);
    EXPECT_EQ(3u, pages.FindAllocatorIndex(&owners[3]));
    EXPECT_EQ(PageManager::NoIndex, pages.FindAllocatorIndex(nullptr));
    for (auto& o : owners)
    {
        pages.UnregisterAllocator(&o);
    }
}

// Owner lookups take no lock, so they must stay safe while other allocators register and the
// registry grows past its first eight entries.
TEST(PageManagerRegistry, LookupsStaySafeWhileTheRegistryGrows)
{
    // Enough to grow the registry to its 255 entries, eight at a time.
    std::vector<vek::HeapAllocator> others(254);
    for (int round = 0; round < 20; ++round)
    {
        PageManager pages;
        vek::HeapAllocator owner;
        pages.RegisterAllocator(&owner);
        void* run = pages.AllocatePages(&owner, 1);
        ASSERT_NE(nullptr, run);
        std::atomic<bool> registering{true};
        std::atomic<int> lookups{0};
        std::atomic<int> wrong{0};
        std::thread reader(
            [&]
            {
                while (registering.load())
                {
                    if (pages.GetOwner(run) != &owner)
                    {
                        ++wrong;
                    }
                    ++lookups;
                }
            });
        while (lookups.load() == 0)
        {
            std::this_thread::yield();
        }
        for (vek::HeapAllocator& other : others)
        {
            pages.RegisterAllocator(&other);
        }
        registering.store(false);
        reader.join();
        EXPECT_EQ(0, wrong.load()) << "round " << round;
        pages.FreePages(&owner, run, 1);
        for (vek::HeapAllocator& other : others)
        {
            pages.UnregisterAllocator(&other);
        }
        pages.UnregisterAllocator(&owner);
    }
}

TEST(PageManagerDeathTest, GivingBackARunThatNoRegionHoldsEndsTheProcess)
{
    PageManager pages;
    vek::HeapAllocator owner;
    pages.RegisterAllocator(&owner);
    ASSERT_NE(nullptr, pages.AllocatePages(&owner, 1));
    int onTheStack = 0;
    void* stranger =
        reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&onTheStack) & ~(Page - 1));
    EXPECT_DEATH(
        {
            platform::SetMessageBoxHandler(&AnswerNo, nullptr);
            pages.FreePages(&owner, stranger, 1);
        },
        // Written for both regex flavours of the test framework (no brackets on Windows).
        "Unable to find the metapage containing page 0x\\w+ .Length: 1. in the metapage manager!");
    pages.UnregisterAllocator(&owner);
}

} // namespace

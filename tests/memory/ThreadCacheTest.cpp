// The general allocator keeps each thread's freed small blocks in a cache of that thread. From
// outside nothing of it shows: the statistics, the dumps and the pages in use are those of the
// blocks the host holds, whichever threads allocate, free, read or end. scripts/test also runs
// this program under ThreadSanitizer.

#include "common/src/base/AddressFormat.h"
#include "common/src/base/DebuggerStream.h"
#include "common/src/base/DebuggerStreamBuffer.h"
#include "common/src/base/memory/HybridAllocator.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PoolAllocator.h"
#include "tests/base/ReportCapture.h"
#include "tests/memory/ThreadSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Sizes whose slots are 16, 112 and 256 bytes, enough blocks of each to fill a thread's cache
// and drain it.
const uint32_t Sizes[] = {1, 100, 256};
const int BlocksPerSize = 1200;

class ThreadCacheTest : public ::testing::Test
{
protected:
    vek::PageManager pages;
    std::optional<vek::PoolAllocator> pool{std::in_place, &pages};
    vek::PackedAllocator packed{"BigAlloc", 256, &pages};
    std::optional<vek::HybridAllocator> hybrid{std::in_place, &*pool, false,
                                               &packed,       false,  &pages};

    // Allocates BlocksPerSize blocks of every size.
    std::vector<void*> AllocateMany()
    {
        std::vector<void*> blocks;
        for (uint32_t size : Sizes)
        {
            for (int i = 0; i < BlocksPerSize; ++i)
            {
                blocks.push_back(hybrid->Malloc(size));
            }
        }
        return blocks;
    }
    void FreeAll(const std::vector<void*>& blocks)
    {
        for (void* block : blocks)
        {
            hybrid->Free(block);
        }
    }
};

const uint32_t UsedPerRound = BlocksPerSize * (16 + 112 + 256);

TEST_F(ThreadCacheTest, AThreadThatEndsGivesItsCachedBlocksBack)
{
    std::thread([this] { FreeAll(AllocateMany()); }).join();
    // Nothing has asked for the cached blocks: the thread's end gave them back.
    EXPECT_EQ(0u, pages.PagesInUse());
    const vek::AllocatorStatistics totals = pool->TotalStatistics();
    EXPECT_EQ(0u, totals.allocs);
    EXPECT_EQ(0u, totals.usedSize);
    EXPECT_EQ(3u * BlocksPerSize, totals.peakAllocs);
    EXPECT_EQ(UsedPerRound, totals.peakUsedSize);
}

TEST_F(ThreadCacheTest, BlocksFreedOnAnotherThreadAreCountedOnce)
{
    std::vector<void*> blocks;
    std::thread([&] { blocks = AllocateMany(); }).join();
    std::thread([&] { FreeAll(blocks); }).join();
    EXPECT_EQ(0u, pages.PagesInUse());
    const vek::AllocatorStatistics totals = pool->TotalStatistics();
    EXPECT_EQ(0u, totals.allocs);
    EXPECT_EQ(0u, totals.reqSize);
    EXPECT_EQ(3u * BlocksPerSize, totals.peakAllocs);
    EXPECT_EQ(UsedPerRound, totals.peakReqSize);
    EXPECT_EQ(static_cast<uint32_t>(BlocksPerSize), pool->ClassStatistics(6).peakAllocs);
}

// One thread: the peaks are those of the blocks held at each moment, the total's apart from the
// classes'.
TEST_F(ThreadCacheTest, PeaksFollowTheBlocksHeldOnOneThread)
{
    std::vector<void*> small, large, middle;
    for (int i = 0; i < 3; ++i)
    {
        small.push_back(hybrid->Malloc(16));
    }
    for (int i = 0; i < 2; ++i)
    {
        large.push_back(hybrid->Malloc(256));
    }
    FreeAll(large);
    for (int i = 0; i < 4; ++i)
    {
        middle.push_back(hybrid->Malloc(32));
    }
    vek::AllocatorStatistics totals = pool->TotalStatistics();
    EXPECT_EQ(7u, totals.allocs);
    EXPECT_EQ(3u * 16 + 4 * 32, totals.usedSize);
    EXPECT_EQ(7u, totals.peakAllocs);
    // 3 x 16 + 2 x 256 held at once; the classes' peaks add up to more.
    EXPECT_EQ(3u * 16 + 2 * 256, totals.peakUsedSize);
    EXPECT_EQ(2u, pool->ClassStatistics(15).peakAllocs);
    EXPECT_EQ(0u, pool->ClassStatistics(15).allocs);
    FreeAll(small);
    FreeAll(middle);
    totals = pool->TotalStatistics();
    EXPECT_EQ(0u, totals.allocs);
    EXPECT_EQ(7u, totals.peakAllocs);
}

// A thread's turn takes its counts in only when it holds more than at any earlier time they were
// taken in: more blocks, more bytes, more of one class, or anything once the pool has handed out
// blocks under its lock. Each of those alone still raises its peak.
TEST_F(ThreadCacheTest, ATurnBelowEveryEarlierHighStillRaisesTheOnePeakItReaches)
{
    struct Blocks
    {
        int count;
        uint32_t size;
    };
    const auto holdAndFree = [this](std::initializer_list<Blocks> held)
    {
        std::vector<void*> blocks;
        for (const Blocks& kind : held)
        {
            for (int i = 0; i < kind.count; ++i)
            {
                blocks.push_back(hybrid->Malloc(kind.size));
            }
        }
        FreeAll(blocks);
    };
    // Each phase's peak is read once its blocks are freed: a reading takes in only what is held
    // then, so only the phase's own turn can have raised it.
    holdAndFree({{12, 16}});
    EXPECT_EQ(12u, pool->TotalStatistics().peakAllocs);
    holdAndFree({{2, 256}});
    EXPECT_EQ(2u * 256, pool->TotalStatistics().peakUsedSize);
    // No more blocks than before and none of a class more than before, but more bytes.
    holdAndFree({{10, 16}, {2, 256}});
    EXPECT_EQ(10u * 16 + 2 * 256, pool->TotalStatistics().peakUsedSize);
    // Fewer blocks and bytes, but more of a class than before.
    holdAndFree({{10, 32}});
    EXPECT_EQ(10u, pool->ClassStatistics(1).peakAllocs);
    // Fewer bytes and none of a class more than before, but more blocks.
    holdAndFree({{10, 16}, {10, 32}});
    EXPECT_EQ(20u, pool->TotalStatistics().peakAllocs);
    // The same blocks of the thread's as before, with one more from the pool's own lock.
    void* locked = pool->Malloc(16);
    holdAndFree({{10, 16}, {10, 32}});
    pool->Free(locked);
    const vek::AllocatorStatistics totals = pool->TotalStatistics();
    EXPECT_EQ(21u, totals.peakAllocs);
    EXPECT_EQ(0u, totals.allocs);
    EXPECT_EQ(12u, pool->ClassStatistics(0).peakAllocs);
}

// While threads allocate, every reading adds up; once they hold still it is exact, and so is
// the peak they reached together.
TEST_F(ThreadCacheTest, StatisticsReadWhileThreadsAllocate)
{
    const int threadCount = 3;
    const int held = 300;
    Arrivals holding(threadCount);
    Gate churn;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                std::vector<void*> blocks;
                for (int i = 0; i < held; ++i)
                {
                    blocks.push_back(hybrid->Malloc(64));
                }
                holding.Arrive();
                churn.Wait();
                FreeAll(blocks);
                blocks.clear();
                // Blocks of every size, but never as many, or as many bytes, as held before:
                // a fifth of the count at up to four times the size.
                for (unsigned step = 0; !stop.load(); ++step)
                {
                    if (blocks.size() < static_cast<size_t>(held / 5) && step % 3 != 2)
                    {
                        blocks.push_back(hybrid->Malloc(1 + (step * 37 + t * 11) % 256));
                    }
                    else if (!blocks.empty())
                    {
                        hybrid->Free(blocks.back());
                        blocks.pop_back();
                    }
                }
                FreeAll(blocks);
            });
    }
    holding.Wait();
    vek::AllocatorStatistics totals = pool->TotalStatistics();
    EXPECT_EQ(static_cast<uint32_t>(threadCount * held), totals.allocs);
    EXPECT_EQ(static_cast<uint32_t>(threadCount * held * 64), totals.usedSize);

    churn.Open();
    for (int reading = 0; reading < 200; ++reading)
    {
        totals = pool->TotalStatistics();
        ASSERT_LE(totals.allocs, static_cast<uint32_t>(threadCount * held))
            << "reading " << reading;
        ASSERT_EQ(totals.reqSize, totals.usedSize);
        ASSERT_LE(totals.usedSize, 256u * totals.allocs);
        ASSERT_GE(totals.usedSize, 16u * totals.allocs);
        ASSERT_EQ(static_cast<uint32_t>(threadCount * held), totals.peakAllocs);
    }
    stop = true;
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    totals = pool->TotalStatistics();
    EXPECT_EQ(0u, totals.allocs);
    EXPECT_EQ(0u, totals.usedSize);
    EXPECT_EQ(static_cast<uint32_t>(threadCount * held), totals.peakAllocs);
    EXPECT_EQ(static_cast<uint32_t>(threadCount * held * 64), totals.peakUsedSize);
    EXPECT_EQ(0u, pages.PagesInUse());
}

// The report lists the blocks the threads hold, not the ones waiting in their caches, while the
// threads live on.
TEST_F(ThreadCacheTest, ALeakReportListsWhatThreadsHoldNotWhatTheyCache)
{
    const int threadCount = 2;
    Arrivals holding(threadCount);
    Gate finish;
    void* kept[threadCount] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                std::vector<void*> blocks;
                for (int i = 0; i < 100; ++i)
                {
                    blocks.push_back(hybrid->Malloc(48));
                }
                kept[t] = blocks[50];
                blocks.erase(blocks.begin() + 50);
                FreeAll(blocks);
                holding.Arrive();
                finish.Wait();
                hybrid->Free(kept[t]);
            });
    }
    holding.Wait();
    ReportCapture capture;
    {
        vek::DebuggerStreamBuffer buffer;
        vek::DebuggerStream stream(&buffer);
        hybrid->DumpStatistics(2, nullptr, nullptr, &stream, nullptr);
    }
    finish.Open();
    for (std::thread& thread : threads)
    {
        thread.join();
    }

    std::string dump;
    for (const std::string& text : capture.outputs)
    {
        dump += text;
    }
    unsigned listed = 0;
    for (size_t at = dump.find("Number of allocations: "); at != std::string::npos;
         at = dump.find("Number of allocations: ", at + 1))
    {
        listed += static_cast<unsigned>(std::stoul(dump.substr(at + 23)));
    }
    EXPECT_EQ(2u, listed) << dump;
    for (void* block : kept)
    {
        char address[32];
        std::snprintf(address, sizeof(address), HWPROBE_ADDRESS,
                      reinterpret_cast<uintptr_t>(block));
        EXPECT_NE(std::string::npos, dump.find(address)) << address << " in\n" << dump;
    }
}

// A thread's cache of a pool that is gone is never used for a pool built in its place.
TEST_F(ThreadCacheTest, APoolInThePlaceOfAnEndedOneGetsFreshCaches)
{
    Gate rebuilt;
    Gate cached;
    vek::AllocatorStatistics seen{};
    std::thread thread(
        [&]
        {
            FreeAll(AllocateMany());
            cached.Open();
            rebuilt.Wait();
            std::vector<void*> blocks;
            for (int i = 0; i < 10; ++i)
            {
                blocks.push_back(hybrid->Malloc(100));
                EXPECT_EQ(&*pool, pages.GetOwner(blocks.back()));
            }
            seen = pool->TotalStatistics();
            FreeAll(blocks);
        });
    cached.Wait();
    hybrid.reset();
    pool.reset();
    EXPECT_EQ(0u, pages.PagesInUse());
    pool.emplace(&pages);
    hybrid.emplace(&*pool, false, &packed, false, &pages);
    rebuilt.Open();
    thread.join();
    EXPECT_EQ(10u, seen.allocs);
    const vek::AllocatorStatistics totals = pool->TotalStatistics();
    EXPECT_EQ(0u, totals.allocs);
    EXPECT_EQ(10u, totals.peakAllocs);
    EXPECT_EQ(0u, pages.PagesInUse());
}

} // namespace

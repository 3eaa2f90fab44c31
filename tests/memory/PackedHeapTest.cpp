// The packed allocator spreads its pages over heaps, one for each thread that allocates at the
// time. From outside only the pages show it: a block is freed into its own page whichever thread
// frees it, and the statistics, the peaks and the dumps are those of all the blocks the threads
// hold. scripts/test also runs this program under ThreadSanitizer.

#include "common/src/base/AddressFormat.h"
#include "common/src/base/DebuggerStream.h"
#include "common/src/base/DebuggerStreamBuffer.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "tests/base/ReportCapture.h"
#include "tests/memory/ThreadSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{

const int ThreadCount = 4;

class PackedHeapTest : public ::testing::Test
{
protected:
    vek::PageManager pages;
    vek::PackedAllocator packed{"BigAlloc", 256, &pages};

    // Runs `work(t)` on ThreadCount threads, each of which then holds still until `meanwhile`
    // has run on this thread, and ends with `after(t)`.
    template <class Work, class Meanwhile, class After>
    void WithThreadsHolding(Work work, Meanwhile meanwhile, After after)
    {
        Arrivals holding(ThreadCount);
        Gate release;
        std::vector<std::thread> threads;
        for (int t = 0; t < ThreadCount; ++t)
        {
            threads.emplace_back(
                [&, t]
                {
                    work(t);
                    holding.Arrive();
                    release.Wait();
                    after(t);
                });
        }
        holding.Wait();
        meanwhile();
        release.Open();
        for (std::thread& thread : threads)
        {
            thread.join();
        }
    }
};

// Threads that allocate at the same time get pages of their own, and a block freed on another
// thread goes back to the page it came from.
TEST_F(PackedHeapTest, ThreadsAllocatingAtOnceUseTheirOwnPagesAndFreeEachOthersBlocks)
{
    void* blocks[ThreadCount] = {};
    WithThreadsHolding([&](int t) { blocks[t] = packed.Malloc(1000); },
                       [&]
                       {
                           for (int t = 0; t < ThreadCount; ++t)
                           {
                               ASSERT_NE(nullptr, blocks[t]);
                               for (int other = 0; other < t; ++other)
                               {
                                   EXPECT_NE(pages.GetRunStart(blocks[other]),
                                             pages.GetRunStart(blocks[t]));
                               }
                           }
                           EXPECT_EQ(static_cast<uint32_t>(ThreadCount), packed.FreePageCount());
                       },
                       [&](int t) { packed.Free(blocks[(t + 1) % ThreadCount]); });
    const vek::AllocatorStatistics counts = packed.Statistics();
    EXPECT_EQ(0u, counts.allocs);
    EXPECT_EQ(0u, counts.usedSize);
    EXPECT_EQ(0u, counts.pages);
    EXPECT_EQ(0u, packed.FreePageCount());
    EXPECT_EQ(0u, pages.PagesInUse());
}

// Each thread's use rises and falls apart from the others'; the peaks are what all of them held
// at once, though nothing read the statistics while they did.
TEST_F(PackedHeapTest, PeaksAreWhatAllThreadsHeldAtOnce)
{
    const int blocksPerThread = 50;
    std::vector<void*> blocks[ThreadCount];
    uint32_t bytes[ThreadCount] = {};
    uint32_t pagesHeld = 0;
    WithThreadsHolding(
        [&](int t)
        {
            for (int i = 0; i < blocksPerThread; ++i)
            {
                // Sizes that differ between the threads, some beyond one page.
                void* block = packed.Malloc(300 + 97 * static_cast<uint32_t>(i * (t + 1)));
                bytes[t] += vek::PackedBlockHeader::Of(block)->size;
                blocks[t].push_back(block);
            }
        },
        [&] { pagesHeld = pages.PagesInUse(); },
        [&](int t)
        {
            for (void* block : blocks[t])
            {
                packed.Free(block);
            }
        });
    const vek::AllocatorStatistics counts = packed.Statistics();
    EXPECT_EQ(0u, counts.allocs);
    EXPECT_EQ(0u, counts.reqSize);
    EXPECT_EQ(0u, counts.pages);
    EXPECT_EQ(static_cast<uint32_t>(ThreadCount * blocksPerThread), counts.peakAllocs);
    EXPECT_EQ(bytes[0] + bytes[1] + bytes[2] + bytes[3], counts.peakReqSize);
    EXPECT_EQ(counts.peakReqSize, counts.peakUsedSize);
    EXPECT_EQ(pagesHeld, counts.peakPages);
}

// A turn of one thread raises the peaks only when its heap holds more than it did whenever they
// were raised before; each count that reaches a new high alone still raises its peak.
TEST_F(PackedHeapTest, OneThreadsPeaksAreWhatItHeldThoughMostTurnsRaiseNothing)
{
    const auto holdAndFree = [this](int count, uint32_t size)
    {
        std::vector<void*> blocks;
        uint32_t bytes = 0;
        for (int i = 0; i < count; ++i)
        {
            blocks.push_back(packed.Malloc(size));
            bytes += vek::PackedBlockHeader::Of(blocks.back())->size;
        }
        for (void* block : blocks)
        {
            packed.Free(block);
        }
        return bytes;
    };
    // Each phase's peak is read once its blocks are freed: a reading takes in only what is held
    // then, so only the phase's own turn can have raised it. All of them fit one run of pages.
    const uint32_t bytesOfTwo = holdAndFree(2, 3000);
    EXPECT_EQ(bytesOfTwo, packed.Statistics().peakUsedSize);
    // More blocks, fewer bytes.
    holdAndFree(12, 300);
    EXPECT_EQ(12u, packed.Statistics().peakAllocs);
    // Fewer blocks, more bytes.
    const uint32_t bytesOfThree = holdAndFree(3, 3000);
    const vek::AllocatorStatistics counts = packed.Statistics();
    EXPECT_EQ(bytesOfThree, counts.peakUsedSize);
    EXPECT_EQ(12u, counts.peakAllocs);
    EXPECT_EQ(4u, counts.peakPages);
}

// Threads that take turns never held their blocks at once: the peak is the most one of them held,
// whether its blocks were freed on its own thread or on the next one.
TEST_F(PackedHeapTest, ThreadsTakingTurnsPeakAtTheMostOneOfThemHeld)
{
    const int counts[] = {30, 50, 20, 40};
    std::vector<void*> handedOn;
    for (int count : counts)
    {
        std::thread(
            [&, count]
            {
                for (void* block : handedOn)
                {
                    packed.Free(block);
                }
                handedOn.clear();
                std::vector<void*> blocks;
                for (int i = 0; i < count; ++i)
                {
                    blocks.push_back(packed.Malloc(1000));
                }
                // Every other thread frees its own blocks, the others leave them to the next.
                if (count % 20 == 10)
                {
                    handedOn = blocks;
                    return;
                }
                for (void* block : blocks)
                {
                    packed.Free(block);
                }
            })
            .join();
    }
    for (void* block : handedOn)
    {
        packed.Free(block);
    }
    const vek::AllocatorStatistics statistics = packed.Statistics();
    EXPECT_EQ(0u, statistics.allocs);
    EXPECT_EQ(50u, statistics.peakAllocs);
    void* sample = packed.Malloc(1000);
    EXPECT_EQ(50u * vek::PackedBlockHeader::Of(sample)->size, statistics.peakUsedSize);
    packed.Free(sample);
}

// While threads allocate and free, a reading is taken from every heap at one moment: what the
// threads hold then, never more than they can hold; once they hold still it is exact.
TEST_F(PackedHeapTest, StatisticsReadWhileThreadsAllocateAddUp)
{
    const int rounds = 200;
    const int heldAtMost = 8;
    std::vector<void*> kept[ThreadCount];
    std::atomic<int> running{ThreadCount};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < rounds; ++round)
                {
                    std::vector<void*> held;
                    for (int i = 0; i < heldAtMost; ++i)
                    {
                        held.push_back(packed.Malloc(500 + 16 * static_cast<uint32_t>(i)));
                    }
                    for (void* block : held)
                    {
                        packed.Free(block);
                    }
                }
                kept[t].push_back(packed.Malloc(2000));
                running.fetch_sub(1);
            });
    }
    while (running.load() > 0)
    {
        const vek::AllocatorStatistics counts = packed.Statistics();
        ASSERT_LE(counts.allocs, static_cast<uint32_t>(ThreadCount * heldAtMost));
        ASSERT_EQ(counts.reqSize, counts.usedSize);
        ASSERT_LE(counts.allocs, counts.peakAllocs);
        ASSERT_LE(counts.pages, counts.peakPages);
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    vek::AllocatorStatistics counts = packed.Statistics();
    EXPECT_EQ(static_cast<uint32_t>(ThreadCount), counts.allocs);
    EXPECT_EQ(static_cast<uint32_t>(ThreadCount) * 2000, counts.usedSize);
    EXPECT_EQ(pages.PagesInUse(), counts.pages);
    for (std::vector<void*>& blocks : kept)
    {
        packed.Free(blocks.front());
    }
    counts = packed.Statistics();
    EXPECT_EQ(0u, counts.allocs);
    EXPECT_EQ(0u, pages.PagesInUse());
}

// A dump walks the pages of every heap: each block a thread holds is listed once.
TEST_F(PackedHeapTest, ADumpListsTheBlocksOfEveryThread)
{
    void* blocks[ThreadCount] = {};
    uint32_t sizes[ThreadCount] = {};
    std::string dump;
    WithThreadsHolding(
        [&](int t)
        {
            blocks[t] = packed.Malloc(700);
            sizes[t] = vek::PackedBlockHeader::Of(blocks[t])->size;
        },
        [&]
        {
            ReportCapture capture;
            {
                vek::DebuggerStreamBuffer buffer;
                vek::DebuggerStream stream(&buffer);
                packed.DumpStatistics(2, nullptr, nullptr, &stream, nullptr);
            }
            for (const std::string& text : capture.outputs)
            {
                dump += text;
            }
        },
        [&](int t) { packed.Free(blocks[t]); });
    size_t pagesListed = 0;
    for (size_t at = dump.find("Number of allocations: 1\r\n"); at != std::string::npos;
         at = dump.find("Number of allocations: 1\r\n", at + 1))
    {
        ++pagesListed;
    }
    EXPECT_EQ(static_cast<size_t>(ThreadCount), pagesListed) << dump;
    for (int t = 0; t < ThreadCount; ++t)
    {
        char address[64];
        std::snprintf(address, sizeof(address), HWPROBE_ADDRESS "\t%14u",
                      reinterpret_cast<uintptr_t>(blocks[t]), sizes[t]);
        EXPECT_NE(std::string::npos, dump.find(address)) << address << " in\n" << dump;
    }
}

} // namespace

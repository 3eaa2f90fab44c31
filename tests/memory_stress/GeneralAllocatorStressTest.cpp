// Several threads allocate, reallocate and free through the general allocator at once, and
// hand blocks to each other to be freed by a thread that did not allocate them. Every block
// carries a pattern of its own, checked before it is freed and after it is reallocated, so a
// block handed out twice, overlapping another or losing its contents in a move is caught.
// scripts/test also runs this program under ThreadSanitizer.

#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/PageStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

const int ThreadCount = 4;
const int StepsPerThread = 20000;
const int SlotsPerThread = 200;

struct Block
{
    unsigned char* data = nullptr;
    uint32_t size = 0;
    uint64_t seed = 0;
};

// The pattern is a function of the block's seed and the position, 8 bytes at a time.
uint64_t PatternWord(uint64_t seed, uint32_t index)
{
    return (seed + index) * 0x9E3779B97F4A7C15ull;
}

void Fill(const Block& block)
{
    for (uint32_t offset = 0; offset < block.size; offset += 8)
    {
        const uint64_t word = PatternWord(block.seed, offset / 8);
        std::memcpy(block.data + offset, &word, std::min<uint32_t>(8, block.size - offset));
    }
}

// The offset of the first byte among the first `length` that differs from the pattern, or
// `length` when they all match.
uint32_t FirstMismatch(const Block& block, uint32_t length)
{
    for (uint32_t offset = 0; offset < length; offset += 8)
    {
        const uint64_t word = PatternWord(block.seed, offset / 8);
        const uint32_t count = std::min<uint32_t>(8, length - offset);
        if (std::memcmp(block.data + offset, &word, count) != 0)
        {
            for (uint32_t i = 0; i < count; ++i)
            {
                if (block.data[offset + i] != reinterpret_cast<const unsigned char*>(&word)[i])
                {
                    return offset + i;
                }
            }
        }
    }
    return length;
}

// Mostly small blocks, on both sides of the small-block limit, so that reallocations move
// blocks between size ranges; some medium, a few spanning many pages.
uint32_t RandomSize(std::mt19937& random)
{
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    const auto between = [&](uint32_t low, uint32_t high)
    { return std::uniform_int_distribution<uint32_t>(low, high)(random); };
    return kind < 60 ? between(1, 512) : kind < 98 ? between(513, 8192) : between(8193, 65536);
}

// Blocks given to a thread by another, under a lock (which also orders the pattern writes of
// the giver before the reads of the taker).
class Mailbox
{
public:
    void Put(const Block& block)
    {
        std::lock_guard<std::mutex> hold(mutex);
        blocks.push_back(block);
    }

    std::vector<Block> TakeAll()
    {
        std::lock_guard<std::mutex> hold(mutex);
        std::vector<Block> taken;
        taken.swap(blocks);
        return taken;
    }

private:
    std::mutex mutex;
    std::vector<Block> blocks;
};

class StressRun
{
public:
    StressRun() : allocator(vek::GetAllocator(vek::AllocatorGeneral)) {}

    // Runs the threads to the end and frees what is left; the first fault each thread saw,
    // then the first one found in the blocks left over.
    std::vector<std::string> Run()
    {
        std::vector<std::thread> threads;
        for (int index = 0; index < ThreadCount; ++index)
        {
            threads.emplace_back([this, index] { Worker(index); });
        }
        for (std::thread& thread : threads)
        {
            thread.join();
        }
        for (Mailbox& mailbox : mailboxes)
        {
            for (const Block& block : mailbox.TakeAll())
            {
                Release(block, "left in a mailbox", errors.back());
            }
        }
        return errors;
    }

    vek::Allocator* const allocator;

private:
    void Worker(int index)
    {
        std::mt19937 random(1000u + static_cast<unsigned>(index));
        std::string& error = errors[index];
        std::vector<Block> slots(SlotsPerThread);
        uint64_t nextSeed = static_cast<uint64_t>(index) << 32;
        // Start together, so that the threads really overlap.
        ++started;
        while (started.load() < ThreadCount)
        {
            std::this_thread::yield();
        }
        for (int step = 0; step < StepsPerThread && error.empty(); ++step)
        {
            if (step % 16 == 0)
            {
                Adopt(mailboxes[index].TakeAll(), slots, error);
            }
            Block& block = slots[std::uniform_int_distribution<int>(0, SlotsPerThread - 1)(random)];
            const int action = std::uniform_int_distribution<int>(0, 9)(random);
            if (block.data == nullptr)
            {
                block = Allocate(RandomSize(random), nextSeed++, error);
            }
            else if (action < 4)
            {
                Release(block, "before it was freed", error);
                block = Block();
            }
            else if (action < 7)
            {
                Reallocate(block, RandomSize(random), nextSeed++, error);
            }
            else if (Check(block, block.size, "before it was given away", error))
            {
                mailboxes[(index + 1) % ThreadCount].Put(block);
                block = Block();
            }
        }
        for (const Block& block : slots)
        {
            if (block.data != nullptr)
            {
                Release(block, "at the end", error);
            }
        }
    }

    Block Allocate(uint32_t size, uint64_t seed, std::string& error)
    {
        Block block;
        block.data = static_cast<unsigned char*>(allocator->Malloc(size));
        block.size = size;
        block.seed = seed;
        if (CheckAddress(block, "Malloc", error))
        {
            Fill(block);
            return block;
        }
        return Block();
    }

    void Reallocate(Block& block, uint32_t size, uint64_t seed, std::string& error)
    {
        if (!Check(block, block.size, "before Realloc", error))
        {
            return;
        }
        Block moved = block;
        moved.data = static_cast<unsigned char*>(allocator->Realloc(block.data, size));
        if (!CheckAddress(moved, "Realloc", error) ||
            !Check(moved, std::min(block.size, size), "after Realloc", error))
        {
            block = Block();
            return;
        }
        moved.size = size;
        moved.seed = seed;
        Fill(moved);
        block = moved;
    }

    // Blocks from another thread are checked, then kept in an empty slot or freed.
    void Adopt(const std::vector<Block>& given, std::vector<Block>& slots, std::string& error)
    {
        for (const Block& block : given)
        {
            const auto empty = std::find_if(slots.begin(), slots.end(),
                                            [](const Block& slot) { return slot.data == nullptr; });
            if (empty == slots.end())
            {
                Release(block, "given by another thread", error);
            }
            else if (Check(block, block.size, "given by another thread", error))
            {
                *empty = block;
            }
        }
    }

    void Release(const Block& block, const char* when, std::string& error)
    {
        if (Check(block, block.size, when, error))
        {
            allocator->Free(block.data);
        }
    }

    static bool CheckAddress(const Block& block, const char* call, std::string& error)
    {
        if (block.data == nullptr || reinterpret_cast<uintptr_t>(block.data) % 16 != 0)
        {
            Record(error, std::string(call) + "(" + std::to_string(block.size) + ") returned " +
                              (block.data == nullptr ? "null" : "a block not 16-byte aligned"));
            return false;
        }
        return true;
    }

    static bool Check(const Block& block, uint32_t length, const char* when, std::string& error)
    {
        const uint32_t mismatch = FirstMismatch(block, length);
        if (mismatch != length)
        {
            Record(error, "a " + std::to_string(block.size) + "-byte block changed at offset " +
                              std::to_string(mismatch) + " " + when);
            return false;
        }
        return true;
    }

    static void Record(std::string& error, const std::string& fault)
    {
        if (error.empty())
        {
            error = fault;
        }
    }

    std::atomic<int> started{0};
    Mailbox mailboxes[ThreadCount];
    std::vector<std::string> errors = std::vector<std::string>(ThreadCount + 1);
};

TEST(GeneralAllocatorStress, ThreadsAllocateReallocateAndFreeAtOnceWithoutCorruption)
{
    StressRun run;
    ASSERT_NE(nullptr, run.allocator);
    const uint32_t pagesBefore = vek::GetPageStatistics().pagesInUse;
    const std::vector<std::string> errors = run.Run();
    for (int index = 0; index < ThreadCount; ++index)
    {
        EXPECT_EQ("", errors[index]) << "thread " << index;
    }
    EXPECT_EQ("", errors.back()) << "after the threads ended";
    EXPECT_TRUE(run.allocator->Validate());
    // Every block is back: the threads' caches went back to the pages when they ended.
    EXPECT_EQ(pagesBefore, vek::GetPageStatistics().pagesInUse);
}

} // namespace

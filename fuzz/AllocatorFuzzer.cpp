// The pool, packed and hybrid allocators over a private page manager, driven by a fuzzed
// sequence of Malloc, Realloc, Free and FreeAll. Every block carries a pattern of its own,
// checked whenever the block is touched and at the end; nothing may move, overlap or leak.

#include "common/src/base/memory/HybridAllocator.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PoolAllocator.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>

namespace
{

// The bytes a block holds; `seed` differs per block, so a block overlapping another or served
// twice shows.
inline unsigned char PatternAt(uint32_t seed, uint32_t i)
{
    return static_cast<unsigned char>(seed * 131 + i * 7 + (i >> 8));
}

struct Block
{
    uint32_t size;
    uint32_t seed;
};

// The pattern loops run over every byte of every block: kept out of the coverage tracing, which
// would otherwise take most of the time and learn nothing.
#define HWPROBE_UNTRACED __attribute__((no_sanitize("coverage"), noinline))

HWPROBE_UNTRACED void Fill(unsigned char* block, const Block& b)
{
    for (uint32_t i = 0; i < b.size; ++i)
    {
        block[i] = PatternAt(b.seed, i);
    }
}

HWPROBE_UNTRACED bool Intact(const unsigned char* block, uint32_t size, uint32_t seed)
{
    for (uint32_t i = 0; i < size; ++i)
    {
        if (block[i] != PatternAt(seed, i))
        {
            return false;
        }
    }
    return true;
}

// Enough for every size class and for blocks spanning many pages, small enough that a long
// sequence stays within the fuzzer's memory limit.
const uint32_t MaxLiveBytes = 8u << 20;

void Drive(FuzzedDataProvider& input, vek::Allocator& allocator)
{
    std::map<unsigned char*, Block> live;
    uint64_t liveBytes = 0;
    uint32_t nextSeed = 1;
    const uint32_t limit = std::min<uint32_t>(allocator.GetMaxAllocSize(), 256u << 10);
    while (input.remaining_bytes() > 0)
    {
        const int action = input.ConsumeIntegralInRange(0, 15);
        // Mostly small sizes, where the size classes and page edges are; now and then a block
        // of many pages.
        const uint32_t size =
            input.ConsumeIntegralInRange(0, 7) != 0
                ? input.ConsumeIntegralInRange<uint32_t>(0, std::min<uint32_t>(600, limit))
                : input.ConsumeIntegralInRange<uint32_t>(0, limit);
        if (action == 15)
        {
            allocator.FreeAll();
            live.clear();
            liveBytes = 0;
            continue;
        }
        if (live.empty() || action < 6)
        {
            if (liveBytes + size > MaxLiveBytes)
            {
                continue;
            }
            auto* block = static_cast<unsigned char*>(allocator.Malloc(size));
            FUZZ_CHECK(block != nullptr);
            FUZZ_CHECK(allocator.ValidatePointer(block));
            const Block b{size, nextSeed++};
            Fill(block, b);
            FUZZ_CHECK(live.emplace(block, b).second);
            liveBytes += size;
            continue;
        }
        auto it =
            std::next(live.begin(),
                      static_cast<long>(input.ConsumeIntegralInRange<size_t>(0, live.size() - 1)));
        unsigned char* const block = it->first;
        const Block b = it->second;
        FUZZ_CHECK(Intact(block, b.size, b.seed));
        live.erase(it);
        liveBytes -= b.size;
        if (action < 11 || liveBytes + size > MaxLiveBytes)
        {
            allocator.Free(block);
            continue;
        }
        auto* moved = static_cast<unsigned char*>(allocator.Realloc(block, size));
        FUZZ_CHECK(moved != nullptr);
        // The prefix moves with the block; then the block is stamped afresh.
        FUZZ_CHECK(Intact(moved, std::min(size, b.size), b.seed));
        const Block resized{size, nextSeed++};
        Fill(moved, resized);
        FUZZ_CHECK(live.emplace(moved, resized).second);
        liveBytes += size;
    }
    FUZZ_CHECK(allocator.Validate());
    for (const auto& [block, b] : live)
    {
        FUZZ_CHECK(Intact(block, b.size, b.seed));
        allocator.Free(block);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // One page manager for every input, as in a process: its regions outlive the allocators.
    static vek::PageManager pages;
    {
        vek::PoolAllocator pool{&pages};
        vek::PackedAllocator packed{"BigAlloc", 256, &pages};
        vek::HybridAllocator hybrid{&pool, false, &packed, false, &pages};
        vek::Allocator* const allocators[] = {&pool, &packed, &hybrid};
        Drive(input, *allocators[input.ConsumeIntegralInRange(0, 2)]);
    }
    // Every page went back when the allocators did.
    FUZZ_CHECK(pages.PagesInUse() == 0);
    return 0;
}

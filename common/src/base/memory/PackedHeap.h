#pragma once

#include "common/src/base/memory/AvlTree.h"
#include "platform/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>

namespace vek
{

// One heap of a packed allocator: a lock of its own over pages of its own, filed in two trees by
// their largest free range. A thread takes its blocks from one heap, so threads allocating at
// once rarely meet on a lock; a block goes back to the heap of its page, whichever thread frees
// it.
//
// The heap's counts are written under its lock and read by any thread: where a heap's use turns
// from rising to falling while it holds more than it ever did when the peaks were raised, the
// allocator adds up every heap's counts to raise them.
struct PackedHeap
{
    platform::RecursiveLock lock;
    AvlTree freePages;
    AvlTree fullPages;
    // What the heap holds now.
    std::atomic<uint32_t> blocks;
    std::atomic<uint32_t> bytes; // of those blocks' payloads
    std::atomic<uint32_t> pages;
    std::atomic<uint32_t> pagesFull;
    // Whether anything was added since the peaks were last raised, under `lock`.
    bool rising;
    // The most the heap held of each when it was counted in raising the peaks, under `lock`:
    // while it holds no more, its turns raise nothing (exactly so with one heap in use).
    uint32_t highestBlocks;
    uint32_t highestBytes;
    uint32_t highestPages;
    uint32_t highestPagesFull;
    void ClearCounts()
    {
        for (std::atomic<uint32_t>* count : {&blocks, &bytes, &pages, &pagesFull})
        {
            count->store(0, std::memory_order_relaxed);
        }
    }

    // Keeps the next heap's lock off the cache line this heap's thread writes.
    char separation[64];
};

} // namespace vek

#pragma once

#include "common/src/base/memory/AvlTree.h"
#include "platform/RecursiveLock.h"

#include <cstdint>

namespace vek
{

// One heap of a packed allocator: a lock of its own over pages of its own, filed in two trees by
// their largest free range. A thread takes its blocks from one heap, so threads allocating at
// once rarely meet on a lock; a block goes back to the heap of its page, whichever thread frees
// it.
//
// The heap counts what changed since it last added its counts to the allocator's totals (the
// counts wrap, only their sum means anything). It adds them where a rise turns into a fall,
// before the fall: only there can a total reach a peak.
struct PackedHeap
{
    platform::RecursiveLock lock;
    AvlTree freePages;
    AvlTree fullPages;
    // Changes not yet in the totals, under `lock`.
    uint32_t blocks;
    uint32_t bytes; // of those blocks' payloads
    uint32_t pages;
    uint32_t pagesFull;
    // Whether anything was added since the changes last went into the totals.
    bool rising;
    // Keeps the next heap's lock off the cache line this heap's thread writes.
    char separation[64];
};

} // namespace vek

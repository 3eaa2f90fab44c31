#pragma once

#include "common/src/base/memory/AvlTree.h"
#include "common/src/base/memory/FreeSpaceMap.h"

#include <cstddef>
#include <cstdint>

namespace vek
{

// The header of a block: its payload follows. Blocks are 16-aligned and never shorter than a
// free range's bookkeeping, so that freeing one can always file it.
struct PackedBlockHeader
{
    static const uint32_t Marker = 0xB123456Bu;

    uint32_t marker;
    uint32_t size; // payload bytes: block length - 16
    uint32_t unused[2];

    static PackedBlockHeader* Of(const void* payload)
    {
        return reinterpret_cast<PackedBlockHeader*>(
            const_cast<char*>(static_cast<const char*>(payload)) - sizeof(PackedBlockHeader));
    }
    void* Payload() { return this + 1; }
};

// A run of 4096-byte pages of the packed allocator, laid out in place: this header, then the
// block area, whose free space is kept in the page's own FreeSpaceMap.
struct PackedAllocatorPage
{
    static const uint32_t HeadGuard = 0xBAAAAAABu;
    static const uint32_t TailGuard = 0xEAAAAAAEu;
    // The block area starts 16-aligned after the header (128 bytes on 32-bit).
    static const uint32_t BlockAreaOffset;

    uint32_t headGuard;
    AvlNode node; // in the allocator's free or full tree; value: this page
    FreeSpaceMap freeSpace;
    uint32_t largestFree; // the key the page is filed under
    uint32_t allocCount;
    uint32_t pageCount;
    uint32_t tailGuard;
    uint32_t heap; // the allocator's heap the page belongs to

    static PackedAllocatorPage* SetUp(void* memory, uint32_t pageCount, uint32_t heap);
    static PackedAllocatorPage* Of(const AvlNode* node)
    {
        return reinterpret_cast<PackedAllocatorPage*>(node->value);
    }
    static AvlTree::KeyField Key();

    uintptr_t BlockArea() const { return reinterpret_cast<uintptr_t>(this) + BlockAreaOffset; }
    uintptr_t End() const
    {
        return reinterpret_cast<uintptr_t>(this) + uintptr_t(pageCount) * 4096;
    }
};

static_assert(sizeof(PackedBlockHeader) == 16, "block header is 16 bytes");
static_assert(sizeof(void*) != 4 || offsetof(PackedAllocatorPage, node) == 4, "32-bit page layout");
static_assert(sizeof(void*) != 4 || offsetof(PackedAllocatorPage, freeSpace) == 24,
              "32-bit page layout");
static_assert(sizeof(void*) != 4 || offsetof(PackedAllocatorPage, largestFree) == 100,
              "32-bit page layout");
static_assert(sizeof(void*) != 4 || offsetof(PackedAllocatorPage, tailGuard) == 112,
              "32-bit page layout");
static_assert(sizeof(void*) != 4 || sizeof(PackedAllocatorPage) <= 128, "32-bit page layout");

inline AvlTree::KeyField PackedAllocatorPage::Key()
{
    return AvlTree::KeyField::At<decltype(PackedAllocatorPage::largestFree)>(
        offsetof(PackedAllocatorPage, largestFree));
}

} // namespace vek

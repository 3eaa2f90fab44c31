/*
 * Checks the map from page addresses to owner and run start, using addresses that are never
 * dereferenced. Pages start out not managed, become free when mapped, carry an owner index and run
 * start while assigned, and return through release and unmapping. The tests follow that cycle
 * across a chunk boundary and through the removal and renewal of a chunk.
 */
#include "common/src/base/memory/PageMap.h"

#include <gtest/gtest.h>

namespace
{

using vek::PageMap;

const uintptr_t Page = 4096;
const uintptr_t Chunk = Page * PageMap::EntriesPerChunk;

// Addresses near the top of each target's user space exercise every level of the map; the
// map never touches the pages themselves.
uintptr_t HighAddress()
{
    // Both values are multiples of 4 MB, so offsets added by the tests count from the start of a
    // chunk.
    return sizeof(void*) == 4 ? uintptr_t(0x7F000000) : (uintptr_t(0x7F12) << 32);
}

TEST(PageMap, UnknownAddressesAreNotManaged)
{
    PageMap map;
    EXPECT_EQ(PageMap::NotManagedEntry, map.Lookup(HighAddress()));
    EXPECT_EQ(PageMap::NoOwner, PageMap::OwnerOf(map.Lookup(0)));
}

TEST(PageMap, RunsAcrossAChunkBoundaryAreMappedAssignedAndReleased)
{
    PageMap map;
    // 16 pages, the last 6 of them in the next 4 MB chunk.
    const uintptr_t first = HighAddress() + Chunk - 10 * Page;
    ASSERT_TRUE(map.Map(first, 16));
    EXPECT_EQ(PageMap::FreeEntry, map.Lookup(first));
    EXPECT_EQ(PageMap::FreeEntry, map.Lookup(first + 15 * Page + 123));
    EXPECT_EQ(PageMap::NotManagedEntry, map.Lookup(first + 16 * Page));
    EXPECT_EQ(PageMap::NotManagedEntry, map.Lookup(first - 1));

    // Pages 8 to 12 of the mapped range: two lie before the chunk boundary and three behind it,
    // yet all must name the same run start.
    const uintptr_t run = first + 8 * Page;
    map.Assign(run, 5, 3);
    for (uintptr_t page = 0; page < 5; ++page)
    {
        const PageMap::Entry entry = map.Lookup(run + page * Page + 17);
        EXPECT_EQ(3u, PageMap::OwnerOf(entry));
        EXPECT_NE(0u, entry & PageMap::Assigned);
        EXPECT_NE(0u, entry & PageMap::Managed);
        EXPECT_EQ(run, PageMap::RunStartOf(entry));
    }
    EXPECT_EQ(PageMap::FreeEntry, map.Lookup(run + 5 * Page));

    map.Release(run, 5);
    EXPECT_EQ(PageMap::FreeEntry, map.Lookup(run + 2 * Page));
}

TEST(PageMap, UnmappingTheLastManagedPageOfAChunkForgetsTheChunk)
{
    PageMap map;
    const uintptr_t first = HighAddress();
    ASSERT_TRUE(map.Map(first, 4));
    ASSERT_TRUE(map.Map(first + 100 * Page, 2));
    // Pages 100 and 101 are still managed in the same chunk, so it has to survive this call.
    map.Unmap(first, 4);
    EXPECT_EQ(PageMap::NotManagedEntry, map.Lookup(first));
    EXPECT_EQ(PageMap::FreeEntry, map.Lookup(first + 101 * Page));

    map.Unmap(first + 100 * Page, 2);
    EXPECT_EQ(PageMap::NotManagedEntry, map.Lookup(first + 101 * Page));
    // A chunk made again after being freed starts clean.
    ASSERT_TRUE(map.Map(first + 5 * Page, 1));
    // Page 0 was managed in the earlier chunk; a stale entry would show up here as free.
    EXPECT_EQ(PageMap::NotManagedEntry, map.Lookup(first));
    EXPECT_EQ(PageMap::FreeEntry, map.Lookup(first + 5 * Page));
}

} // namespace

#pragma once

#include <atomic>
#include <cstdint>

namespace vek
{

// Finds, from any address, which registered allocator owns its page and where the page's run
// starts. One pointer-width entry per 4096-byte page, in chunks of 1024 entries (4 MB of
// address space). On 32-bit the chunks hang off one flat directory of 1024 pointers; on 64-bit
// off a two-level radix tree whose second-level arrays are made on demand. Lookups are a few
// array reads and take no lock; changes are made under the page manager's lock.
class PageMap
{
public:
    using Entry = uintptr_t;

    static constexpr unsigned int PageShift = 12;
    static constexpr unsigned int EntriesPerChunk = 1024;
    static constexpr unsigned int EntryBits = sizeof(Entry) * 8;
    static constexpr unsigned int OwnerShift = EntryBits - 8;
    static constexpr Entry NoOwner = 0xFF;
    static constexpr Entry Assigned = Entry(1) << (EntryBits - 9);
    static constexpr Entry Managed = Entry(1) << (EntryBits - 10);
    static constexpr Entry PageNumberMask = Managed - 1;
    static constexpr Entry NotManagedEntry = NoOwner << OwnerShift;
    static constexpr Entry FreeEntry = NotManagedEntry | Managed;

    struct Chunk
    {
        Entry entries[EntriesPerChunk];
        uint32_t managedCount;
    };

    PageMap();
    ~PageMap();

    // The entry of the page holding `address`; NotManagedEntry when no chunk covers it. Inline:
    // every free of the general allocator asks it.
    Entry Lookup(uintptr_t address) const
    {
        const uintptr_t chunkIndex = address >> ChunkShift;
        void* level = top[(chunkIndex >> SecondBits) % TopEntries].load(std::memory_order_acquire);
        if (!Flat && level != nullptr)
        {
            level = static_cast<const Slot*>(level)[chunkIndex & (SecondEntries - 1)].load(
                std::memory_order_acquire);
        }
        const Chunk* chunk = static_cast<const Chunk*>(level);
        return chunk != nullptr ? chunk->entries[(address >> PageShift) % EntriesPerChunk]
                                : NotManagedEntry;
    }

    // Marks `count` pages from `first` managed and free, creating chunks as needed. False, with
    // nothing changed, when a chunk cannot be made.
    bool Map(uintptr_t first, uint32_t count);
    // Hands the run to the owner with registry index `owner`.
    void Assign(uintptr_t first, uint32_t count, unsigned int owner);
    // Takes the run back: its pages stay managed and become free.
    void Release(uintptr_t first, uint32_t count);
    // Forgets the pages; a chunk left with no managed page is freed.
    void Unmap(uintptr_t first, uint32_t count);

    static unsigned int OwnerOf(Entry entry)
    {
        return static_cast<unsigned int>(entry >> OwnerShift);
    }
    static uintptr_t RunStartOf(Entry entry) { return (entry & PageNumberMask) << PageShift; }

    PageMap(const PageMap&) = delete;
    PageMap& operator=(const PageMap&) = delete;

private:
    // Chunk index = address >> 22. 32-bit: 10 bits, one flat level. 64-bit (47-bit user
    // space): 25 bits, split 12 (top) + 13 (second level).
    static constexpr bool Flat = sizeof(void*) == 4;
    static constexpr unsigned int ChunkShift = PageShift + 10;
    static constexpr unsigned int SecondBits = Flat ? 0 : 13;
    static constexpr unsigned int TopEntries = Flat ? 1024 : 4096;
    static constexpr unsigned int SecondEntries = 1u << SecondBits;

    using Slot = std::atomic<void*>;

    // The slot holding the chunk of `address`: a top entry (flat), or an entry of the second
    // level array, which is made when `create` is set. Null when it does not exist.
    Slot* ChunkSlot(uintptr_t address, bool create);
    // The chunk of an address inside a mapped range.
    Chunk* ChunkOf(uintptr_t address);
    void Set(uintptr_t first, uint32_t count, Entry entry);

    // Flat: chunk pointers. Radix: pointers to arrays of SecondEntries chunk pointers.
    Slot top[TopEntries];
};

} // namespace vek

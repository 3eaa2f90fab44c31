#include "common/src/base/memory/PageMap.h"

#include "common/src/base/memory/DefaultAllocators.h"

#include <cstring>

namespace vek
{
namespace
{
Allocator* Bookkeeping()
{
    return GetAllocator(AllocatorFrameworkObject);
}

// Null when there is no allocator or it has no memory. Zeroing makes the slots of a new
// second-level array read as null and starts a chunk's managedCount at 0.
void* TakeZeroed(size_t size)
{
    Allocator* allocator = Bookkeeping();
    void* block = allocator != nullptr ? allocator->Malloc(static_cast<uint32_t>(size)) : nullptr;
    if (block != nullptr)
    {
        std::memset(block, 0, size);
    }
    return block;
}
} // namespace

// 1024 entries of 4 bytes and the 4-byte count make 4100.
static_assert(sizeof(void*) != 4 || sizeof(PageMap::Chunk) == 4100, "32-bit chunk layout");
static_assert(sizeof(void*) != 4 || PageMap::Assigned == 0x00800000u, "32-bit entry layout");
static_assert(sizeof(void*) != 4 || PageMap::FreeEntry == 0xFF400000u, "32-bit entry layout");

PageMap::PageMap()
{
    for (Slot& slot : top)
    {
        slot.store(nullptr, std::memory_order_relaxed);
    }
}

PageMap::~PageMap()
{
    for (Slot& slot : top)
    {
        void* pointer = slot.load(std::memory_order_relaxed);
        if (pointer == nullptr)
        {
            continue;
        }
        // In the radix layout the chunks hang off the second-level array, so they have to go
        // before the array that lists them.
        if (!Flat)
        {
            Slot* second = static_cast<Slot*>(pointer);
            for (unsigned int i = 0; i < SecondEntries; ++i)
            {
                Bookkeeping()->Free(second[i].load(std::memory_order_relaxed));
            }
        }
        Bookkeeping()->Free(pointer);
    }
}

PageMap::Slot* PageMap::ChunkSlot(uintptr_t address, bool create)
{
    const uintptr_t chunkIndex = address >> ChunkShift;
    // Address 0x12345678 has chunk index 72: top entry 72 when flat, else top entry 0 and
    // second-level entry 72.
    Slot& topSlot = top[(chunkIndex >> SecondBits) % TopEntries];
    if (Flat)
    {
        return &topSlot;
    }
    void* second = topSlot.load(std::memory_order_acquire);
    if (second == nullptr)
    {
        if (!create || (second = TakeZeroed(sizeof(Slot) * SecondEntries)) == nullptr)
        {
            return nullptr;
        }
        // The release store pairs with the acquire load above, so a lookup that sees the array
        // also sees it zeroed.
        topSlot.store(second, std::memory_order_release);
    }
    return static_cast<Slot*>(second) + (chunkIndex & (SecondEntries - 1));
}

PageMap::Chunk* PageMap::ChunkOf(uintptr_t address)
{
    // The slot is used unchecked, so the address must lie where Map has already made the chunk.
    return static_cast<Chunk*>(ChunkSlot(address, false)->load(std::memory_order_relaxed));
}

bool PageMap::Map(uintptr_t first, uint32_t count)
{
    // Make every chunk first, so that a failure changes no entry.
    const uintptr_t last = first + (uintptr_t(count) << PageShift) - 1;
    // Two pages from 0x3FF000 end at 0x400FFF and so touch chunks 0 and 1.
    for (uintptr_t index = first >> ChunkShift; index <= last >> ChunkShift; ++index)
    {
        Slot* slot = ChunkSlot(index << ChunkShift, true);
        if (slot == nullptr)
        {
            return false;
        }
        if (slot->load(std::memory_order_relaxed) == nullptr)
        {
            Chunk* chunk = static_cast<Chunk*>(TakeZeroed(sizeof(Chunk)));
            if (chunk == nullptr)
            {
                // Chunks made before the failure stay in place with no managed page, and a later
                // Map uses them.
                return false;
            }
            for (Entry& entry : chunk->entries)
            {
                entry = NotManagedEntry;
            }
            slot->store(chunk, std::memory_order_release);
        }
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const uintptr_t address = first + (uintptr_t(i) << PageShift);
        Chunk* chunk = ChunkOf(address);
        Entry& entry = chunk->entries[(address >> PageShift) % EntriesPerChunk];
        // A page mapped twice is counted once; otherwise Unmap could not bring the count back to
        // 0.
        if ((entry & Managed) == 0)
        {
            ++chunk->managedCount;
        }
        entry = FreeEntry;
    }
    return true;
}

void PageMap::Set(uintptr_t first, uint32_t count, Entry value)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const uintptr_t address = first + (uintptr_t(i) << PageShift);
        // A page outside every mapped range has no entry to change (a run given back that
        // was never handed out, which the page manager then reports).
        Slot* slot = ChunkSlot(address, false);
        Chunk* chunk =
            slot != nullptr ? static_cast<Chunk*>(slot->load(std::memory_order_relaxed)) : nullptr;
        if (chunk != nullptr &&
            (chunk->entries[(address >> PageShift) % EntriesPerChunk] & Managed) != 0)
        {
            chunk->entries[(address >> PageShift) % EntriesPerChunk] = value;
        }
    }
}

void PageMap::Assign(uintptr_t first, uint32_t count, unsigned int owner)
{
    // Each page of the run gets the first page's number, so RunStartOf works from any of them. On
    // 32-bit, owner 3 with a run at 0x12345000 gives 0x03C12345.
    Set(first, count,
        (Entry(owner) << OwnerShift) | Assigned | Managed |
            ((first >> PageShift) & PageNumberMask));
}

void PageMap::Release(uintptr_t first, uint32_t count)
{
    Set(first, count, FreeEntry);
}

void PageMap::Unmap(uintptr_t first, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const uintptr_t address = first + (uintptr_t(i) << PageShift);
        Slot* slot = ChunkSlot(address, false);
        Chunk* chunk =
            slot != nullptr ? static_cast<Chunk*>(slot->load(std::memory_order_relaxed)) : nullptr;
        if (chunk == nullptr)
        {
            continue;
        }
        Entry& entry = chunk->entries[(address >> PageShift) % EntriesPerChunk];
        if ((entry & Managed) == 0)
        {
            continue;
        }
        entry = NotManagedEntry;
        // The slot is cleared before the chunk is freed, so later lookups find no chunk.
        // Second-level arrays stay until destruction.
        if (--chunk->managedCount == 0)
        {
            slot->store(nullptr, std::memory_order_release);
            Bookkeeping()->Free(chunk);
        }
    }
}

} // namespace vek

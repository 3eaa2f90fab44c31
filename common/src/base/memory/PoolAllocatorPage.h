#pragma once

#include <cstdint>

namespace vek
{

// A run of consecutive free slots, described in its first slot.
struct PoolFreeRun
{
    PoolFreeRun* next;
    uint32_t count;
};

// One 4096-byte page of a pool size class, laid out in place: this header, then equal slots.
struct PoolAllocatorPage
{
    static const uint32_t HeadGuard = 0xBAAAAAABu;
    static const uint32_t TailGuard = 0xEAAAAAAEu;
    static const uint32_t Size = 4096;
    // Slots start 16-aligned after the header (32 bytes on 32-bit, 48 on 64-bit).
    static const uint32_t SlotAreaOffset;

    uint32_t headGuard;
    PoolAllocatorPage* prev;
    PoolAllocatorPage* next;
    PoolFreeRun* freeHead; // null when every slot is handed out
    uint32_t slotSize;
    uint32_t used;
    uint32_t capacity;
    uint32_t tailGuard;

    // Lays a fresh page out: guards, class, one free run of every slot.
    static PoolAllocatorPage* SetUp(void* memory, uint32_t slotSize);
    static PoolAllocatorPage* Of(const void* block)
    {
        return reinterpret_cast<PoolAllocatorPage*>(reinterpret_cast<uintptr_t>(block) &
                                                    ~uintptr_t(Size - 1));
    }

    char* SlotArea() { return reinterpret_cast<char*>(this) + SlotAreaOffset; }
    // Takes the first slot of the first free run. The page must not be full.
    void* TakeSlot();
    // Gives a slot back as a one-slot run at the head of the free list.
    void ReturnSlot(void* slot);
};

static_assert(sizeof(void*) != 4 || sizeof(PoolAllocatorPage) == 32, "32-bit page header layout");

} // namespace vek

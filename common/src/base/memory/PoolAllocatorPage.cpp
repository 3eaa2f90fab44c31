/*
 * Hands out equal slots of a page, keeping its free list inside the free slots themselves. SetUp
 * starts with one run, TakeSlot shortens the first run from its front, and ReturnSlot adds
 * one-slot runs without merging neighbours, so the slot returned last is taken next.
 */
#include "common/src/base/memory/PoolAllocatorPage.h"

#include "common/src/base/memory/Poison.h"

namespace vek
{

const uint32_t PoolAllocatorPage::SlotAreaOffset = (sizeof(PoolAllocatorPage) + 15) & ~15u;

PoolAllocatorPage* PoolAllocatorPage::SetUp(void* memory, uint32_t slotSize)
{
    PoolAllocatorPage* page = static_cast<PoolAllocatorPage*>(memory);
    page->headGuard = HeadGuard;
    page->prev = nullptr;
    page->next = nullptr;
    page->slotSize = slotSize;
    page->used = 0;
    // Rounds down: on 64-bit, 256-byte slots give (4096 - 48) / 256 = 15, leaving 208 bytes
    // unused.
    page->capacity = (Size - SlotAreaOffset) / slotSize;
    page->tailGuard = TailGuard;
    PoolFreeRun* run = reinterpret_cast<PoolFreeRun*>(page->SlotArea());
    run->next = nullptr;
    run->count = page->capacity;
    page->freeHead = run;
    PoisonFreeMemory(reinterpret_cast<char*>(run) + sizeof(PoolFreeRun),
                     page->capacity * slotSize - sizeof(PoolFreeRun));
    return page;
}

void* PoolAllocatorPage::TakeSlot()
{
    PoolFreeRun* run = freeHead;
    const uint32_t left = run->count - 1;
    if (left > 0)
    {
        PoolFreeRun* rest = reinterpret_cast<PoolFreeRun*>(reinterpret_cast<char*>(run) + slotSize);
        // SetUp poisoned this slot whole, so its header must be opened before the writes below.
        UnpoisonMemory(rest, sizeof(PoolFreeRun));
        rest->next = run->next;
        rest->count = left;
        freeHead = rest;
    }
    else
    {
        freeHead = run->next;
    }
    ++used;
    UnpoisonMemory(run, slotSize);
    return run;
}

void PoolAllocatorPage::ReturnSlot(void* slot)
{
    PoolFreeRun* run = static_cast<PoolFreeRun*>(slot);
    run->next = freeHead;
    run->count = 1;
    freeHead = run;
    --used;
    // The run header stays unpoisoned because TakeSlot reads it; a 16-byte slot on 64-bit is all
    // header, making this length 0.
    PoisonFreeMemory(reinterpret_cast<char*>(run) + sizeof(PoolFreeRun),
                     slotSize - sizeof(PoolFreeRun));
}

} // namespace vek

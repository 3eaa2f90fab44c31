#pragma once

#include <cstdint>

namespace vek
{

// The usage counters of a page allocator (or of one of its size classes): current values and
// their peaks, which only ever grow. Page counts are in 4096-byte pages.
struct AllocationStatistics
{
    uint32_t peakPagesFull;
    uint32_t peakPages;
    uint32_t peakAllocs;
    uint32_t peakReqSize;
    uint32_t peakUsedSize;
    uint32_t pagesFull;
    uint32_t pages;
    uint32_t allocs;
    uint32_t reqSize;
    uint32_t usedSize;

    void AddPages(uint32_t count) { Raise(pages, peakPages, pages + count); }
    void RemovePages(uint32_t count) { pages -= count; }
    void AddPagesFull(uint32_t count) { Raise(pagesFull, peakPagesFull, pagesFull + count); }
    void RemovePagesFull(uint32_t count) { pagesFull -= count; }

    // One block handed out: `requested` counts toward reqSize, `used` toward usedSize.
    void AddBlock(uint32_t requested, uint32_t used)
    {
        Raise(allocs, peakAllocs, allocs + 1);
        Raise(reqSize, peakReqSize, reqSize + requested);
        Raise(usedSize, peakUsedSize, usedSize + used);
    }
    void RemoveBlock(uint32_t requested, uint32_t used)
    {
        --allocs;
        reqSize -= requested;
        usedSize -= used;
    }
    // A block kept in place by a reallocation: the requested size changes by `delta`.
    void AdjustRequested(uint32_t delta) { Raise(reqSize, peakReqSize, reqSize + delta); }

    // Current values to zero; the peaks stay.
    void ClearCurrent() { pagesFull = pages = allocs = reqSize = usedSize = 0; }

private:
    static void Raise(uint32_t& value, uint32_t& peak, uint32_t next)
    {
        value = next;
        if (next > peak)
        {
            peak = next;
        }
    }
};

} // namespace vek

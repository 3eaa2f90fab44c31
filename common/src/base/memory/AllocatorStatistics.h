#pragma once

#include <cstdint>

namespace vek
{

class DebuggerStream;

// Usage counters of an allocator (or of one of its size classes); peaks only ever grow. Page
// counts are in 4096-byte pages.
struct AllocatorStatistics
{
    std::uint32_t peakPagesFull;
    std::uint32_t peakPages;
    std::uint32_t peakAllocs;
    std::uint32_t peakReqSize;
    std::uint32_t peakUsedSize;
    std::uint32_t pagesFull;
    std::uint32_t pages;
    std::uint32_t allocs;
    std::uint32_t reqSize;
    std::uint32_t usedSize;

    void AddPages(std::uint32_t count) { Raise(pages, peakPages, pages + count); }
    void RemovePages(std::uint32_t count) { pages -= count; }
    void AddPagesFull(std::uint32_t count) { Raise(pagesFull, peakPagesFull, pagesFull + count); }
    void RemovePagesFull(std::uint32_t count) { pagesFull -= count; }

    // One block handed out: `requested` counts toward reqSize, `used` toward usedSize.
    void AddBlock(std::uint32_t requested, std::uint32_t used)
    {
        Raise(allocs, peakAllocs, allocs + 1);
        Raise(reqSize, peakReqSize, reqSize + requested);
        Raise(usedSize, peakUsedSize, usedSize + used);
    }
    void RemoveBlock(std::uint32_t requested, std::uint32_t used)
    {
        --allocs;
        reqSize -= requested;
        usedSize -= used;
    }
    // `count` blocks of `size` bytes each handed out (taken back when negative), the peaks left
    // as they are; the counts wrap like the blocks' own arithmetic.
    void ShiftBlocks(std::int32_t count, std::uint32_t size)
    {
        allocs += static_cast<std::uint32_t>(count);
        reqSize += static_cast<std::uint32_t>(count) * size;
        usedSize += static_cast<std::uint32_t>(count) * size;
    }
    // The block peaks raised to the current counts. Counts taken in from threads that run on
    // may for a moment miss a block that one thread handed out and another took back already,
    // and so wrap below zero: such a moment raises nothing.
    void RaiseBlockPeaks()
    {
        if (allocs <= 0x7FFFFFFFu)
        {
            Raise(allocs, peakAllocs, allocs);
            Raise(reqSize, peakReqSize, reqSize);
            Raise(usedSize, peakUsedSize, usedSize);
        }
    }
    // Current values to zero; the peaks stay.
    void ClearCurrent() { pagesFull = pages = allocs = reqSize = usedSize = 0; }

    // The column header and one row of the usage table of the allocator dumps; a null label
    // leaves the first column empty.
    static void PrintHeader(DebuggerStream& stream, const char* label);
    void PrintRow(DebuggerStream& stream, const char* label) const;

private:
    static void Raise(std::uint32_t& value, std::uint32_t& peak, std::uint32_t next)
    {
        value = next;
        if (next > peak)
        {
            peak = next;
        }
    }
};

} // namespace vek

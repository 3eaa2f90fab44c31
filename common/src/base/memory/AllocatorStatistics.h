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

    // The column header and one row of the usage table of the allocator dumps; a null label
    // leaves the first column empty.
    static void PrintHeader(DebuggerStream& stream, const char* label);
    void PrintRow(DebuggerStream& stream, const char* label) const;
};

} // namespace vek

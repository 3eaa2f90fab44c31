/*
 * Prints usage counters as lines of tab-separated columns, a header and then one row per call.
 * Both format strings use the same widths, so a column changed in one must change in the other.
 */
#include "common/src/base/memory/AllocatorStatistics.h"

#include "common/src/base/DebuggerStream.h"

#include <cstdio>

namespace vek
{
namespace
{
const std::uint32_t PageBytes = 4096;

// The first column: the label padded to 15 characters.
struct Label
{
    explicit Label(const char* label)
    {
        text[0] = '\0';
        if (label != nullptr)
        {
            // The width is a minimum: a longer label is cut only at 31 characters and shifts the
            // columns after it.
            std::snprintf(text, sizeof(text), "%-15s", label);
        }
    }
    char text[32];
};
} // namespace

void AllocatorStatistics::PrintHeader(DebuggerStream& stream, const char* label)
{
    // The temporary Label lives until the whole call expression ends, so its text stays valid
    // while printing.
    stream.Print("%s\t%15s\t%15s\t%15s\t%15s\t%15s\t%20s\t%15s\t%15s\t%15s\t%15s\t%15s\t%20s\r\n",
                 Label(label).text, "Curr. nbr alloc", "Curr. req size", "Curr. used size",
                 "Curr. nbr pages", "Curr page size", "Curr. nbr pages full", "Peak nbr alloc",
                 "Peak req size", "Peak used size", "Peak nbr pages", "Peak page size",
                 "Peak nbr pages full");
}

void AllocatorStatistics::PrintRow(DebuggerStream& stream, const char* label) const
{
    // Page sizes are computed here from the counts: 3 pages print as 12288.
    stream.Print("%s\t%15u\t%15u\t%15u\t%15u\t%15u\t%20u\t%15u\t%15u\t%15u\t%15u\t%15u\t%20u\r\n",
                 Label(label).text, allocs, reqSize, usedSize, pages, pages * PageBytes, pagesFull,
                 peakAllocs, peakReqSize, peakUsedSize, peakPages, peakPages * PageBytes,
                 peakPagesFull);
}

} // namespace vek

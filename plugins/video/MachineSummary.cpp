#include "plugins/video/MachineSummary.h"

#include "plugins/common/ResultKeys.h"
#include "results/IResultDatabase.h"

#include <algorithm>
#include <charconv>

namespace Video
{
namespace
{

// Width and height of a "<width>x<height>" mode; false when the text is not exactly one.
bool ParseMode(const std::string& mode, unsigned& width, unsigned& height)
{
    const char* const end = mode.data() + mode.size();
    const auto [afterWidth, widthError] = std::from_chars(mode.data(), end, width);
    if (widthError != std::errc() || afterWidth == end || *afterWidth != 'x')
    {
        return false;
    }
    const auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, height);
    return heightError == std::errc() && afterHeight == end && width > 0 && height > 0;
}

uint64_t Area(const std::string& mode)
{
    unsigned width = 0;
    unsigned height = 0;
    ParseMode(mode, width, height);
    return uint64_t(width) * height;
}

} // namespace

MachineSummary MachineSummary::Read(const Detection::IResultDatabase& results)
{
    MachineSummary summary;
    summary.ReadSystem(results);
    summary.ReadDisplays(results);
    summary.ReadDirect3DModes(results);
    summary.SortModes();
    return summary;
}

void MachineSummary::ReadSystem(const Detection::IResultDatabase& results)
{
    // Every lookup is preceded by a count: a key a probe left out must not throw here.
    if (results.GetCount(ResultKeys::MemoryTotal) > 0)
    {
        memory = results.GetUInt64(ResultKeys::MemoryTotal, 0);
    }
    if (results.GetCount(ResultKeys::CpuLogicalCores) > 0)
    {
        logicalCores = results.GetULong(ResultKeys::CpuLogicalCores, 0);
    }
}

void MachineSummary::ReadDisplays(const Detection::IResultDatabase& results)
{
    const int adapters = results.GetCount(ResultKeys::DisplayNumAdapters) > 0
                             ? int(results.GetULong(ResultKeys::DisplayNumAdapters, 0))
                             : 0;
    for (int adapter = 0; adapter < adapters; ++adapter)
    {
        // A renderer on the processor has the machine's memory, not a GPU's.
        const bool software =
            results.GetCount(ResultKeys::AdapterType, adapter) > 0 &&
            results.GetString(ResultKeys::AdapterType, 0, adapter) == ResultKeys::TypeCpu;
        if (!software && results.GetCount(ResultKeys::AdapterVideoMemory, adapter) > 0)
        {
            videoMemory = std::max(videoMemory,
                                   results.GetUInt64(ResultKeys::AdapterVideoMemory, 0, adapter));
        }
    }

    const int connectors = results.GetCount(ResultKeys::DisplayNumConnectors) > 0
                               ? int(results.GetULong(ResultKeys::DisplayNumConnectors, 0))
                               : 0;
    for (int connector = 0; connector < connectors; ++connector)
    {
        if (results.GetCount(ResultKeys::ConnectorStatus, connector) == 0 ||
            results.GetString(ResultKeys::ConnectorStatus, 0, connector) !=
                ResultKeys::StatusConnected)
        {
            continue;
        }
        const uint32_t count = results.GetCount(ResultKeys::ConnectorMode, connector);
        for (uint32_t i = 0; i < count; ++i)
        {
            AddMode(results.GetString(ResultKeys::ConnectorMode, i, connector).c_str());
        }
        // The first connected display's preference wins: it is the primary one.
        if (preferredMode.empty() &&
            results.GetCount(ResultKeys::ConnectorPreferredMode, connector) > 0)
        {
            const std::string preferred =
                results.GetString(ResultKeys::ConnectorPreferredMode, 0, connector).c_str();
            unsigned width = 0;
            unsigned height = 0;
            if (ParseMode(preferred, width, height))
            {
                preferredMode = preferred;
                AddMode(preferred);
            }
        }
    }
}

void MachineSummary::ReadDirect3DModes(const Detection::IResultDatabase& results)
{
    // The Direct3D 9 survey lists each mode of the first adapter as a width and a height at
    // the same position.
    const char* const widths = "directx/d3dadapter/%d/modes/width";
    const char* const heights = "directx/d3dadapter/%d/modes/height";
    const uint32_t count = std::min(results.GetCount(widths, 0), results.GetCount(heights, 0));
    for (uint32_t i = 0; i < count; ++i)
    {
        AddMode(std::to_string(results.GetULong(widths, i, 0)) + "x" +
                std::to_string(results.GetULong(heights, i, 0)));
    }
}

void MachineSummary::AddMode(const std::string& mode)
{
    unsigned width = 0;
    unsigned height = 0;
    if (ParseMode(mode, width, height) &&
        std::find(modes.begin(), modes.end(), mode) == modes.end())
    {
        modes.push_back(mode);
    }
}

void MachineSummary::SortModes()
{
    std::stable_sort(modes.begin(), modes.end(),
                     [](const std::string& a, const std::string& b) { return Area(a) > Area(b); });
}

} // namespace Video

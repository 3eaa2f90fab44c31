#include "plugins/system/CpuList.h"

#include "plugins/common/TextFields.h"

#include <algorithm>
#include <cstdint>

namespace SystemProbe
{

namespace
{

// A kernel numbers its processors below the limit it was built with, a few thousand at most: a
// list naming more, or higher numbers, is no list the kernel wrote, and is not expanded.
const uint64_t cpuLimit = 65536;

} // namespace

std::optional<std::vector<unsigned int>> ParseCpuList(std::string_view text)
{
    std::vector<unsigned int> cpus;
    text = Probes::Trim(text);
    while (!text.empty())
    {
        const size_t comma = text.find(',');
        const std::string_view range = text.substr(0, comma);
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        const size_t dash = range.find('-');
        const auto first = Probes::ParseNumber(range.substr(0, dash));
        const auto last =
            dash == std::string_view::npos ? first : Probes::ParseNumber(range.substr(dash + 1));
        if (!first || !last || *last < *first || *last >= cpuLimit ||
            cpus.size() + (*last - *first) >= cpuLimit)
        {
            return std::nullopt;
        }
        for (uint64_t cpu = *first; cpu <= *last; ++cpu)
        {
            cpus.push_back(static_cast<unsigned int>(cpu));
        }
    }
    return cpus;
}

std::string FormatCpuList(std::vector<unsigned int> cpus)
{
    std::sort(cpus.begin(), cpus.end());
    cpus.erase(std::unique(cpus.begin(), cpus.end()), cpus.end());
    std::string text;
    for (size_t i = 0; i < cpus.size();)
    {
        size_t end = i;
        while (end + 1 < cpus.size() && cpus[end + 1] == cpus[end] + 1)
        {
            ++end;
        }
        text += (text.empty() ? "" : ",") + std::to_string(cpus[i]);
        if (end > i)
        {
            text += "-" + std::to_string(cpus[end]);
        }
        i = end + 1;
    }
    return text;
}

} // namespace SystemProbe

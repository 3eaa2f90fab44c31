#include "plugins/video/MachineSummary.h"

#include "plugins/common/ResultKeys.h"
#include "results/IResultDatabase.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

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

// Every lookup is preceded by a count: a key a probe left out must not throw here.
std::string Text(const Detection::IResultDatabase& results, const char* key, int index = 0)
{
    return results.GetCount(key, index) > 0 ? results.GetString(key, 0, index).c_str()
                                            : std::string();
}

// A measured figure; 0 when missing, and so is one that is no positive number.
double Figure(const Detection::IResultDatabase& results, const char* key, int index = 0)
{
    if (results.GetCount(key, index) == 0)
    {
        return 0;
    }
    const double value = results.GetDouble(key, 0, index);
    return value > 0 ? value : 0;
}

// An unsigned value; 0 when missing.
unsigned ULong(const Detection::IResultDatabase& results, const char* key, int index = 0)
{
    return results.GetCount(key, index) > 0 ? results.GetULong(key, 0, index) : 0;
}

void AddMode(std::vector<std::string>& modes, const std::string& mode)
{
    unsigned width = 0;
    unsigned height = 0;
    if (ParseMode(mode, width, height) &&
        std::find(modes.begin(), modes.end(), mode) == modes.end())
    {
        modes.push_back(mode);
    }
}

// Splits "<mode>@<rate>Hz" into the monitor's rates.
void AddRefreshMode(MachineSummary::Monitor& monitor, const std::string& refreshMode)
{
    const size_t at = refreshMode.find('@');
    const size_t hz = refreshMode.rfind("Hz");
    if (at == std::string::npos || hz == std::string::npos || hz <= at + 1 ||
        hz + 2 != refreshMode.size())
    {
        return;
    }
    const std::pair<std::string, std::string> rate(refreshMode.substr(0, at),
                                                   refreshMode.substr(at + 1, hz - at - 1));
    if (std::strtod(rate.second.c_str(), nullptr) > 0 &&
        std::find(monitor.rates.begin(), monitor.rates.end(), rate) == monitor.rates.end())
    {
        monitor.rates.push_back(rate);
    }
}

} // namespace

std::vector<std::string> MachineSummary::Monitor::RatesOf(const std::string& mode) const
{
    std::vector<std::string> found;
    for (const auto& [rateMode, rate] : rates)
    {
        if (rateMode == mode)
        {
            found.push_back(rate);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const std::string& a, const std::string& b)
                     { return std::strtod(a.c_str(), nullptr) > std::strtod(b.c_str(), nullptr); });
    return found;
}

MachineSummary MachineSummary::Read(const Detection::IResultDatabase& results)
{
    MachineSummary summary;
    summary.ReadSystem(results);
    summary.ReadAdapters(results);
    summary.ReadMonitors(results);
    return summary;
}

void MachineSummary::ReadSystem(const Detection::IResultDatabase& results)
{
    if (results.GetCount(ResultKeys::MemoryTotal) > 0)
    {
        memory = results.GetUInt64(ResultKeys::MemoryTotal, 0);
    }
    cpuBrand = Text(results, ResultKeys::CpuBrand);
    logicalCores = ULong(results, ResultKeys::CpuLogicalCores);
    cpuSingle = Figure(results, ResultKeys::PerfCpuSingle);
    cpuAll = Figure(results, ResultKeys::PerfCpuAll);
}

void MachineSummary::ReadAdapters(const Detection::IResultDatabase& results)
{
    const int count = int(ULong(results, ResultKeys::DisplayNumAdapters));
    for (int i = 0; i < count; ++i)
    {
        Adapter adapter;
        adapter.name = Text(results, ResultKeys::AdapterName, i);
        adapter.vendorId = ULong(results, ResultKeys::AdapterVendorId, i);
        adapter.deviceId = ULong(results, ResultKeys::AdapterDeviceId, i);
        adapter.type = Text(results, ResultKeys::AdapterType, i);
        if (results.GetCount(ResultKeys::AdapterVideoMemory, i) > 0)
        {
            adapter.videoMemory = results.GetUInt64(ResultKeys::AdapterVideoMemory, 0, i);
        }
        adapters.push_back(adapter);
    }
    // Each figure goes to the adapter the benchmark matched its device to: the loader numbers
    // the devices in an order of its own. Where two devices are one adapter (two drivers of
    // one GPU), the first measured counts.
    const int gpus = int(ULong(results, ResultKeys::PerfNumGpus));
    for (int gpu = 0; gpu < gpus; ++gpu)
    {
        if (results.GetCount(ResultKeys::PerfGpuAdapter, gpu) == 0)
        {
            continue;
        }
        const unsigned index = results.GetULong(ResultKeys::PerfGpuAdapter, 0, gpu);
        if (index < adapters.size() && adapters[index].compute == 0)
        {
            adapters[index].compute = Figure(results, ResultKeys::PerfGpuCompute, gpu);
        }
    }
}

void MachineSummary::ReadMonitors(const Detection::IResultDatabase& results)
{
    const int connectors = int(ULong(results, ResultKeys::DisplayNumConnectors));
    const int primaryConnector = results.GetCount(ResultKeys::DisplayPrimaryConnector) > 0
                                     ? int(results.GetULong(ResultKeys::DisplayPrimaryConnector, 0))
                                     : -1;
    std::vector<std::string> outputs; // each monitor's connector name
    for (int connector = 0; connector < connectors; ++connector)
    {
        if (Text(results, ResultKeys::ConnectorStatus, connector) != ResultKeys::StatusConnected)
        {
            continue;
        }
        Monitor monitor;
        const std::string name = Text(results, ResultKeys::ConnectorName, connector);
        const std::string model = Text(results, ResultKeys::ConnectorMonitor, connector);
        monitor.label = model.empty() ? name : model;
        outputs.push_back(name);
        const uint32_t modes = results.GetCount(ResultKeys::ConnectorMode, connector);
        for (uint32_t i = 0; i < modes; ++i)
        {
            AddMode(monitor.modes,
                    results.GetString(ResultKeys::ConnectorMode, i, connector).c_str());
        }
        const std::string preferred = Text(results, ResultKeys::ConnectorPreferredMode, connector);
        AddMode(monitor.modes, preferred);
        // A preferred mode that is no mode at all is no native one either.
        if (std::find(monitor.modes.begin(), monitor.modes.end(), preferred) != monitor.modes.end())
        {
            monitor.nativeMode = preferred;
        }
        const uint32_t refreshModes = results.GetCount(ResultKeys::ConnectorRefreshMode, connector);
        for (uint32_t i = 0; i < refreshModes; ++i)
        {
            AddRefreshMode(
                monitor, results.GetString(ResultKeys::ConnectorRefreshMode, i, connector).c_str());
        }
        // The mode in use and the preferred timing tell a rate even where no list of them does.
        AddRefreshMode(monitor, Text(results, ResultKeys::ConnectorCurrentMode, connector));
        const std::string preferredRefresh =
            Text(results, ResultKeys::ConnectorPreferredRefresh, connector);
        if (!monitor.nativeMode.empty() && !preferredRefresh.empty())
        {
            AddRefreshMode(monitor, monitor.nativeMode + "@" + preferredRefresh + "Hz");
        }
        std::stable_sort(monitor.modes.begin(), monitor.modes.end(),
                         [](const std::string& a, const std::string& b)
                         { return Area(a) > Area(b); });
        if (connector == primaryConnector)
        {
            primary = int(monitors.size());
        }
        monitors.push_back(monitor);
    }
    // Two monitors of one model are told apart by their outputs. The output's name alone
    // differs between systems (eDP-1, \\.\DISPLAY1), so it is added only then.
    for (Monitor& monitor : monitors)
    {
        const std::string model = monitor.label;
        const auto same = [&model](const Monitor& other) { return other.label == model; };
        if (std::count_if(monitors.begin(), monitors.end(), same) > 1)
        {
            for (size_t i = 0; i < monitors.size(); ++i)
            {
                if (monitors[i].label == model)
                {
                    monitors[i].label = model + " (" + outputs[i] + ")";
                }
            }
        }
    }
    // Without a connected primary output the first connected one is taken.
    if (primary < 0 && !monitors.empty())
    {
        primary = 0;
    }
}

} // namespace Video

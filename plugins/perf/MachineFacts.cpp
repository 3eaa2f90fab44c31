#include "plugins/perf/MachineFacts.h"

#include "plugins/common/ResultKeys.h"
#include "results/IResultDatabase.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Perf
{

namespace
{

// Bump when the workload or what the cache keeps of it changes, so figures of the old one are
// measured again (4: each GPU's display adapter; 5: one processor measured first, alone, and
// its figure at least the fastest thread's of all; 6: the memory copy past the caches, the GPU
// figures the fastest of dispatches submitted one by one; 7: a GPU's compute dispatch no wider
// than its buffer, a renderer on the processor's buffers the part it copies).
const int WorkloadVersion = 7;

// Formats the key first and then passes it on as an argument of "%s", so that a percent sign in
// the finished key is not taken for a format. A key longer than 255 characters is cut.
std::string Text(const Detection::IResultDatabase& results, const char* keyFormat, ...)
{
    char key[256];
    va_list arguments;
    va_start(arguments, keyFormat);
    std::vsnprintf(key, sizeof(key), keyFormat, arguments);
    va_end(arguments);
    if (results.GetCount("%s", key) == 0)
    {
        return std::string();
    }
    return std::string(results.GetString("%s", 0, key).c_str());
}

uint64_t Number(const std::string& text)
{
    // strtoull gives 0 for text that does not start with a number, the empty string of a missing
    // key included.
    return std::strtoull(text.c_str(), nullptr, 10);
}

} // namespace

MachineFacts MachineFacts::FromResults(const Detection::IResultDatabase& results)
{
    MachineFacts facts;
    facts.cpuBrand = Text(results, ResultKeys::CpuBrand);
    facts.logicalCores = static_cast<uint32_t>(Number(Text(results, ResultKeys::CpuLogicalCores)));
    facts.usableCores = static_cast<uint32_t>(Number(Text(results, ResultKeys::CpuUsableCores)));
    facts.memoryTotal = Number(Text(results, ResultKeys::MemoryTotal));
    const uint64_t adapters = Number(Text(results, ResultKeys::DisplayNumAdapters));
    for (int i = 0; i < static_cast<int>(adapters); ++i)
    {
        facts.adapters.push_back(Text(results, ResultKeys::AdapterVendorId, i) + ":" +
                                 Text(results, ResultKeys::AdapterDeviceId, i) + " " +
                                 Text(results, ResultKeys::AdapterDriver, i) + " " +
                                 Text(results, ResultKeys::AdapterVulkanDriverVersion, i));
    }
    return facts;
}

std::string MachineFacts::Fingerprint(WorkloadScale scale) const
{
    // Sixteen logical and eight usable processors appear as "processors=16/8". Adapters follow in
    // the order of the results, so a different order makes a different fingerprint.
    std::string text = "cpu=" + cpuBrand + ";processors=" + std::to_string(logicalCores) + "/" +
                       std::to_string(usableCores) + ";memory=" + std::to_string(memoryTotal);
    for (const std::string& adapter : adapters)
    {
        text += ";gpu=" + adapter;
    }
    return text + ";workload=" + std::to_string(WorkloadVersion) + " " + WorkloadScaleName(scale);
}

} // namespace Perf

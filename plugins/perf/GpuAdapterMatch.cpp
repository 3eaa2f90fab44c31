/*
 * Works out which display adapter each measured GPU is and writes that adapter's index into the
 * GPU's figures. The adapters are rebuilt as candidates from the result database, the GPUs are
 * visited in a chosen order, and each match marks its adapter before the next GPU is looked up, so
 * the next lookup sees it.
 */
#include "plugins/perf/GpuAdapterMatch.h"

#include "plugins/common/AdapterMatch.h"
#include "plugins/common/ResultKeys.h"
#include "results/IResultDatabase.h"

#include <algorithm>
#include <numeric>

namespace Perf
{

namespace
{

// Empty when the results hold no value under this key for the adapter, so that a missing id is not
// mistaken for an id of 0.
std::optional<uint32_t> Id(const Detection::IResultDatabase& results, const char* key, int index)
{
    if (results.GetCount(key, index) == 0)
    {
        return std::nullopt;
    }
    return results.GetULong(key, 0, index);
}

} // namespace

void GpuAdapterMatch::Assign(const Detection::IResultDatabase& results,
                             std::vector<GpuFigures>& gpus)
{
    std::vector<Probes::AdapterMatch::Candidate> adapters;
    const int count = results.GetCount(ResultKeys::DisplayNumAdapters) > 0
                          ? static_cast<int>(results.GetULong(ResultKeys::DisplayNumAdapters, 0))
                          : 0;
    for (int i = 0; i < count; ++i)
    {
        Probes::AdapterMatch::Candidate& adapter = adapters.emplace_back();
        adapter.vendorId = Id(results, ResultKeys::AdapterVendorId, i);
        adapter.deviceId = Id(results, ResultKeys::AdapterDeviceId, i);
    }
    // Indices are sorted rather than the GPUs, so the caller's vector keeps its own order.
    std::vector<size_t> order(gpus.size());
    std::iota(order.begin(), order.end(), size_t(0));
    if (std::all_of(gpus.begin(), gpus.end(), [](const GpuFigures& gpu) { return gpu.pciSlot; }))
    {
        std::stable_sort(order.begin(), order.end(),
                         [&gpus](size_t a, size_t b)
                         { return *gpus[a].pciSlot < *gpus[b].pciSlot; });
    }
    for (const size_t i : order)
    {
        GpuFigures& gpu = gpus[i];
        const std::optional<size_t> index =
            Probes::AdapterMatch::Find(adapters, {gpu.vendorId, gpu.deviceId, gpu.pciSlot});
        // Clears any earlier answer, so a GPU that matches nothing ends with no adapter.
        gpu.adapter.reset();
        if (!index)
        {
            continue;
        }
        gpu.adapter = static_cast<uint32_t>(*index);
        Probes::AdapterMatch::Candidate& adapter = adapters[*index];
        adapter.taken = true;
        // The results tell no address; the device's lets a second driver of it find this one.
        if (adapter.pciSlot.empty())
        {
            adapter.pciSlot = gpu.pciSlot.value_or(std::string());
        }
    }
}

} // namespace Perf

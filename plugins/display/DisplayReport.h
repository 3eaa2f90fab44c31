#pragma once

#include "plugins/display/DisplayAdapter.h"
#include "plugins/display/DisplayConnector.h"
#include "plugins/display/VulkanDevice.h"
#include "results/IResultDatabase.h"

#include <optional>
#include <vector>

namespace Display
{

// The display keys of one detection, gathered from every source before any is written, so
// each adapter gets the same keys whichever source found it.
class DisplayReport
{
public:
    std::vector<DisplayAdapter> adapters;
    std::vector<DisplayConnector> connectors;
    std::optional<uint32_t> primaryConnector;

    // Each device joins the adapter at its PCI address, else the first adapter with its vendor
    // and device ids that no Vulkan device joined yet, else becomes an adapter of its own (a
    // SoC GPU, a processor). Vulkan's type and name win; memory fills only what is missing.
    // A device whose adapter another device joined already (the same GPU through a second
    // driver) adds nothing.
    void AddVulkanDevices(const std::vector<VulkanDevice>& devices);

    // Gives each adapter without a type the one the rule of AdapterType finds.
    void InferAdapterTypes();

    void Write(Detection::IResultDatabase* db) const;

private:
    DisplayAdapter* AdapterOf(const VulkanDevice& device);
};

} // namespace Display

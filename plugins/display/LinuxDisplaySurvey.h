#pragma once

#include "plugins/common/SourceTree.h"
#include "plugins/display/VulkanDevice.h"
#include "results/IResultDatabase.h"

#include <string>
#include <vector>

namespace Display
{

// What the Linux survey asks beyond the files of the tree.
struct LinuxDisplaySources
{
    std::vector<VulkanDevice> vulkanDevices;
    std::string nvmlLibrary; // NVIDIA's management library; empty: not asked
};

// Writes the display keys from Linux's files below the tree: the PCI display controllers of
// /sys/bus/pci with the names of pci.ids, NVIDIA's /proc/driver/nvidia, the DRM connectors of
// /sys/class/drm with their monitors' EDIDs; then joins the Vulkan devices to the adapters.
void SurveyLinuxDisplay(const Probes::SourceTree& tree, const LinuxDisplaySources& sources,
                        Detection::IResultDatabase* db);

} // namespace Display

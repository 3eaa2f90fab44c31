#pragma once

#include "plugins/display/DisplayAdapter.h"

#include <optional>
#include <string>

namespace Display
{

// Integrated or discrete where no driver said so (Vulkan, DXGI's software flag), from what
// every source knows:
// - the PCI vendors of emulated adapters (virtio, QEMU, VMware, VirtualBox): "virtual";
// - NVIDIA: "discrete" (its integrated GPUs are no PCI devices);
// - Intel: "integrated" on PCI bus 0, where its processors' GPUs sit, or with at most 2 GiB of
//   its own memory; "discrete" otherwise (Arc, on a bus behind a bridge);
// - AMD: "integrated" with at most 2 GiB of its own memory (an APU's carve-out of system
//   memory), "discrete" with more;
// - none when the rule cannot tell.
std::optional<std::string> InferAdapterType(const DisplayAdapter& adapter);

} // namespace Display

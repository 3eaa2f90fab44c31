// Built into the command only under AddressSanitizer. A detection loads the system's Vulkan
// driver, which the Vulkan loader unloads again with its instance. Mesa's driver on the processor
// (lavapipe) allocates in a once-only initialisation when it loads and keeps that block for the
// life of the process, referenced from its own data; once the driver is unloaded, LeakSanitizer
// finds the block referenced from nowhere and reports it as a leak from an unknown module, with
// no frame to suppress it by. Loading the driver here once more, never to be unloaded, keeps the
// block referenced as it is in a process where the driver stays: the leak check then judges our
// code alone. Where the driver is not installed, nothing happens.

#include <dlfcn.h>

namespace
{
struct KeepProcessorVulkanDriverLoaded
{
    KeepProcessorVulkanDriverLoaded() { dlopen("libvulkan_lvp.so", RTLD_LAZY | RTLD_NODELETE); }
} keepProcessorVulkanDriverLoaded;
} // namespace

/*
 * Names the Vulkan loader for POSIX systems, major version included.
 */
#include "plugins/common/VulkanLoader.h"

namespace Probes
{

const char* VulkanLoader::PlatformFileName()
{
    return "libvulkan.so.1";
}

} // namespace Probes

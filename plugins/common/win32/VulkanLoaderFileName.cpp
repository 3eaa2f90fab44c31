/*
 * Names the Vulkan loader library as Windows systems have it.
 */
#include "plugins/common/VulkanLoader.h"

namespace Probes
{

const char* VulkanLoader::PlatformFileName()
{
    return "vulkan-1.dll";
}

} // namespace Probes

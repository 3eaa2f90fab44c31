#include "platform/Export.h"
#include "plugins/common/ProbeIds.h"
#include "plugins/common/ProbeModule.h"
#include "plugins/display/DisplayTest.h"

// Version 2 surveys Linux as well, version 3 asks
// Vulkan, DXGI and NVIDIA's driver too.
HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    return Probes::OneProbeModule<Display::DisplayTest>("Display adapters", ProbeIds::Display, 3);
}

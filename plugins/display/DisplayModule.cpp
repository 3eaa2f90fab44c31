#include "platform/Export.h"
#include "plugins/common/ProbeModule.h"
#include "plugins/display/DisplayTest.h"

// The plug-in's identifier spells "DISP"; version 2 surveys Linux as well, version 3 asks
// Vulkan, DXGI and NVIDIA's driver too.
HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    return Probes::OneProbeModule<Display::DisplayTest>("Display adapters", 0x44495350, 3);
}

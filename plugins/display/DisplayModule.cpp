#include "platform/Export.h"
#include "plugins/common/ProbeDescriptor.h"
#include "plugins/common/ProbeModule.h"
#include "plugins/display/DisplayTest.h"

namespace
{

// Spells "DISP", so it is unlikely to meet another plug-in's identifier.
const int32_t DisplayTestID = 0x44495350;
const int DisplayTestVersion = 2;

} // namespace

// Built on first request, so loading the module runs no constructor; it lives until the
// module is unloaded, after the framework's last call.
HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static Display::DisplayTest test;
    static Probes::ProbeDescriptor descriptor("Display adapters", DisplayTestID, DisplayTestVersion,
                                              test);
    static Probes::ProbeModule module(descriptor);
    return &module;
}

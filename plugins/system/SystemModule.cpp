#include "platform/Export.h"
#include "plugins/common/ProbeDescriptor.h"
#include "plugins/common/ProbeModule.h"
#include "plugins/system/SystemTest.h"

namespace
{

// Spells "SYST".
const int32_t SystemTestID = 0x53595354;
const int SystemTestVersion = 1;

} // namespace

// Built on first request, so loading the module runs no constructor.
HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static SystemProbe::SystemTest test;
    static Probes::ProbeDescriptor descriptor("System", SystemTestID, SystemTestVersion, test);
    static Probes::ProbeModule module(descriptor);
    return &module;
}

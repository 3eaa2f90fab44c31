#include "platform/Export.h"
#include "plugins/common/ProbeModule.h"
#include "plugins/system/SystemTest.h"

// The plug-in's identifier spells "SYST".
HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    return Probes::OneProbeModule<SystemProbe::SystemTest>("System", 0x53595354, 1);
}

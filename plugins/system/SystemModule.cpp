/*
 * Gives the plugin host a module named System, built around the one probe SystemTest.
 */
#include "platform/Export.h"
#include "plugins/common/ProbeIds.h"
#include "plugins/common/ProbeModule.h"
#include "plugins/system/SystemTest.h"

HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    return Probes::OneProbeModule<SystemProbe::SystemTest>("System", ProbeIds::System, 1);
}

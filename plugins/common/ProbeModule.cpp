/*
 * Offers one plug-in, held by reference, so the plug-in must outlive this object.
 */
#include "plugins/common/ProbeModule.h"

namespace Probes
{

ProbeModule::ProbeModule(PluginManagerAPI::IPlugin& plugin) : plugin(plugin) {}

unsigned int ProbeModule::GetNumPlugins()
{
    return 1;
}

PluginManagerAPI::IPlugin* ProbeModule::GetPlugin(unsigned int index)
{
    return index == 0 ? &plugin : nullptr;
}

} // namespace Probes

#include "plugins/display/DisplayTestDLL.h"

#include "platform/Export.h"

namespace Display
{

unsigned int DisplayTestDLL::GetNumPlugins()
{
    return 1;
}

PluginManagerAPI::IPlugin* DisplayTestDLL::GetPlugin(unsigned int index)
{
    return index == 0 ? &descriptor : nullptr;
}

} // namespace Display

// Built on first request, so loading the module runs no constructor; it lives until the
// module is unloaded, after the framework's last call.
HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static Display::DisplayTestDLL module;
    return &module;
}

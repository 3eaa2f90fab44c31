#include "plugins/video/VideoInterpreterDLL.h"

#include "platform/Export.h"

namespace Video
{

unsigned int VideoInterpreterDLL::GetNumPlugins()
{
    return 1;
}

PluginManagerAPI::IPlugin* VideoInterpreterDLL::GetPlugin(unsigned int index)
{
    return index == 0 ? &descriptor : nullptr;
}

} // namespace Video

// Built on first request, so loading the module runs no constructor; it lives until the
// module is unloaded, after the framework's last call.
HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static Video::VideoInterpreterDLL module;
    return &module;
}

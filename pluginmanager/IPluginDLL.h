#pragma once

#include "pluginmanager/IPlugin.h"

namespace PluginManagerAPI
{

// The interface object a plug-in module returns from "GetPluginManagerAPIInterface".
class HWPROBE_API IPluginDLL
{
public:
    virtual ~IPluginDLL() {}
    virtual unsigned int GetAPIVersion() const = 0;
    virtual unsigned int GetNumPlugins() = 0;
    virtual IPlugin* GetPlugin(unsigned int index) = 0;
};

// The interface version this framework loads.
const unsigned int PluginAPIVersion = 110;

} // namespace PluginManagerAPI

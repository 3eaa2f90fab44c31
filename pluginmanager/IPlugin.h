#pragma once

#include "pluginmanager/IPluginObject.h"
#include "pluginmanager/PluginID.h"

namespace PluginManagerAPI
{

// A plug-in (descriptor) offered by a module. Slot order is the contract with plug-ins.
class HWPROBE_API IPlugin
{
public:
    virtual ~IPlugin() {}
    virtual IPluginObject* CreateInstance() = 0;
    virtual void ReleaseInstance(IPluginObject* instance) = 0;
    virtual void Release() = 0;
    virtual const char* GetName() = 0;
    virtual PluginID GetPluginID() = 0;
    virtual int GetVersion() = 0;
};

} // namespace PluginManagerAPI

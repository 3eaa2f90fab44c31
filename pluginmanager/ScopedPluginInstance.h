#pragma once

#include "pluginmanager/IPlugin.h"

namespace PluginManagerAPI
{

// A plug-in's working object. The normal path hands it back with Release(), where an exception
// of ReleaseInstance reaches the caller; when the work threw instead, the scope's end hands it
// back and the work's exception goes on, whatever the release throws.
class ScopedPluginInstance
{
public:
    explicit ScopedPluginInstance(IPlugin* plugin)
        : plugin(plugin), instance(plugin->CreateInstance())
    {
    }
    ~ScopedPluginInstance()
    {
        try
        {
            Release();
        }
        catch (...)
        {
            // The first exception is the one the caller needs to see.
        }
    }

    ScopedPluginInstance(const ScopedPluginInstance&) = delete;
    ScopedPluginInstance& operator=(const ScopedPluginInstance&) = delete;

    template <class Object> Object* As() const { return static_cast<Object*>(instance); }

    void Release()
    {
        if (instance != nullptr)
        {
            IPluginObject* released = instance;
            instance = nullptr;
            plugin->ReleaseInstance(released);
        }
    }

private:
    IPlugin* plugin;
    IPluginObject* instance;
};

} // namespace PluginManagerAPI

#pragma once

#include "pluginmanager/IPlugin.h"

namespace PluginManagerAPI
{

// A plug-in's working object, handed back through ReleaseInstance at the latest when the
// scope ends, so that one whose work threw is not lost.
class ScopedPluginInstance
{
public:
    explicit ScopedPluginInstance(IPlugin* plugin)
        : plugin(plugin), instance(plugin->CreateInstance())
    {
    }
    ~ScopedPluginInstance() { Release(); }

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

#pragma once

#include "pluginmanager/PluginID.h"

#include <string>

namespace Detection
{

// One dependency of a test: the plug-in it needs and a description for messages.
class HWPROBE_API PluginDependency
{
public:
    PluginDependency(PluginManagerAPI::PluginID id, const char* description);

    const PluginManagerAPI::PluginID& GetPluginID() const { return id; }
    const char* GetDescription() const { return description.c_str(); }

private:
    PluginManagerAPI::PluginID id;
    std::string description;
};

} // namespace Detection

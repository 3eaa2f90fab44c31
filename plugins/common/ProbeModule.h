#pragma once

#include "detection/ITestDLL.h"

namespace Probes
{

// The interface object of a bundled probe's module: one plug-in.
class ProbeModule : public Detection::ITestDLL
{
public:
    explicit ProbeModule(PluginManagerAPI::IPlugin& plugin);

    unsigned int GetNumPlugins() override;
    PluginManagerAPI::IPlugin* GetPlugin(unsigned int index) override;

private:
    PluginManagerAPI::IPlugin& plugin;
};

} // namespace Probes

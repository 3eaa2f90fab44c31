#pragma once

#include "detection/ITestDLL.h"
#include "plugins/common/ProbeDescriptor.h"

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

// The interface object of a module whose one probe is a Test. Built on first request, so
// loading the module runs no constructor; it lives until the module is unloaded, after the
// framework's last call.
template <class Test>
PluginManagerAPI::IPluginDLL* OneProbeModule(const char* name, int32_t id, int version,
                                             std::initializer_list<ProbeDependency> dependsOn = {})
{
    static Test test;
    static ProbeDescriptor descriptor(name, id, version, test, dependsOn);
    static ProbeModule module(descriptor);
    return &module;
}

} // namespace Probes

#pragma once

#include "common/src/base/Vector.h"
#include "detection/PluginDependency.h"
#include "pluginmanager/IPlugin.h"

namespace Detection
{

// A test plug-in. The derived descriptor lists its dependencies in its constructor.
class HWPROBE_API ITestDescriptor : public PluginManagerAPI::IPlugin
{
public:
    ITestDescriptor();
    ITestDescriptor(const ITestDescriptor& other);
    ITestDescriptor& operator=(const ITestDescriptor& other);
    ~ITestDescriptor() override;

    const vek::Vector<PluginDependency>& GetPluginDependencies() const { return dependencies; }

protected:
    vek::Vector<PluginDependency> dependencies;
};

} // namespace Detection

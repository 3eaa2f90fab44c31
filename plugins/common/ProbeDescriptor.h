#pragma once

#include "detection/ITest.h"
#include "detection/ITestDescriptor.h"

#include <initializer_list>

namespace Probes
{

// A probe this one needs to have run first, for the results it reads.
struct ProbeDependency
{
    int32_t id;
    const char* description;
};

// The plug-in of a bundled probe. Its one working object is reused for every run, since the
// probes keep no state between runs.
class ProbeDescriptor : public Detection::ITestDescriptor
{
public:
    ProbeDescriptor(const char* name, int32_t id, int version, Detection::ITest& test,
                    std::initializer_list<ProbeDependency> dependsOn = {});

    PluginManagerAPI::IPluginObject* CreateInstance() override;
    void ReleaseInstance(PluginManagerAPI::IPluginObject* instance) override;
    void Release() override;
    const char* GetName() override;
    PluginManagerAPI::PluginID GetPluginID() override;
    int GetVersion() override;

private:
    const char* name;
    int32_t id;
    int version;
    Detection::ITest& test;
};

} // namespace Probes

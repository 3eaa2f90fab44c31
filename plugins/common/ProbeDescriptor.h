#pragma once

#include "detection/ITest.h"
#include "detection/ITestDescriptor.h"

namespace Probes
{

// The plug-in of a bundled probe. It depends on no other test, and its one working object is
// reused for every run, since the probes keep no state.
class ProbeDescriptor : public Detection::ITestDescriptor
{
public:
    ProbeDescriptor(const char* name, int32_t id, int version, Detection::ITest& test);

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

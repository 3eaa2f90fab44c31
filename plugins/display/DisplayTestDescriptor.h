#pragma once

#include "detection/ITestDescriptor.h"
#include "plugins/display/DisplayTest.h"

namespace Display
{

// The display test's plug-in. It depends on no other test, and its one working object is
// reused for every run, since the test keeps no state.
class DisplayTestDescriptor : public Detection::ITestDescriptor
{
public:
    PluginManagerAPI::IPluginObject* CreateInstance() override;
    void ReleaseInstance(PluginManagerAPI::IPluginObject* instance) override;
    void Release() override;
    const char* GetName() override;
    PluginManagerAPI::PluginID GetPluginID() override;
    int GetVersion() override;

private:
    DisplayTest test;
};

} // namespace Display

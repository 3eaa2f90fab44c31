#pragma once

#include "detection/ITestDLL.h"
#include "plugins/display/DisplayTestDescriptor.h"

namespace Display
{

// The module's interface object: one plug-in, the display test.
class DisplayTestDLL : public Detection::ITestDLL
{
public:
    unsigned int GetNumPlugins() override;
    PluginManagerAPI::IPlugin* GetPlugin(unsigned int index) override;

private:
    DisplayTestDescriptor descriptor;
};

} // namespace Display

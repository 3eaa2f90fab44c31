#pragma once

#include "pluginmanager/IPluginDLL.h"

namespace Detection
{

// Interface object of an interpreter module; reports the version this framework was built with.
class HWPROBE_API IInterpreterDLL : public PluginManagerAPI::IPluginDLL
{
public:
    unsigned int GetAPIVersion() const override;
};

} // namespace Detection

#pragma once

#include "pluginmanager/IPlugin.h"

namespace Detection
{

// An interpreter plug-in; adds nothing to the generic plug-in.
class HWPROBE_API IInterpreterDescriptor : public PluginManagerAPI::IPlugin
{
public:
    IInterpreterDescriptor() = default;
    IInterpreterDescriptor(const IInterpreterDescriptor&) = default;
    IInterpreterDescriptor& operator=(const IInterpreterDescriptor&) = default;
    ~IInterpreterDescriptor() override = default;
};

} // namespace Detection

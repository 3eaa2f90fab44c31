#pragma once

#include "platform/Export.h"

namespace PluginManagerAPI
{

// Base of the working objects that plug-ins create. The two operations after the destructor
// hold their slots for plug-ins; the framework never calls them.
class HWPROBE_API IPluginObject
{
public:
    virtual ~IPluginObject() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
};

} // namespace PluginManagerAPI

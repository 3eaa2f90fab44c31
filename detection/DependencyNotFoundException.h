#pragma once

#include "detection/PluginDependency.h"
#include "detection/TestManagerException.h"

namespace Detection
{

// A test depends on an identifier that no registered test has.
class HWPROBE_API DependencyNotFoundException : public TestManagerException
{
public:
    explicit DependencyNotFoundException(const PluginDependency& dependency);
};

} // namespace Detection

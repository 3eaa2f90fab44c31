#pragma once

#include "detection/TestManagerException.h"
#include "detection/PluginDependency.h"

namespace Detection
{

// A test depends on an identifier that no registered test has.
class HWPROBE_API DependencyNotFoundException : public TestManagerException
{
public:
    explicit DependencyNotFoundException(const PluginDependency& dependency);
};

} // namespace Detection

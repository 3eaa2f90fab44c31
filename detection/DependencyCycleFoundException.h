#pragma once

#include "detection/ITestDescriptor.h"
#include "detection/TestManagerException.h"

namespace Detection
{

// A test takes part in a dependency cycle.
class HWPROBE_API DependencyCycleFoundException : public TestManagerException
{
public:
    explicit DependencyCycleFoundException(const ITestDescriptor* test);
};

} // namespace Detection

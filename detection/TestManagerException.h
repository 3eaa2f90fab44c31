#pragma once

#include "detection/Exception.h"

namespace Detection
{

// Groups the failures of the test ordering for handlers.
class HWPROBE_API TestManagerException : public Exception
{
public:
    TestManagerException() = default;
};

} // namespace Detection

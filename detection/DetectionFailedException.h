#pragma once

#include "detection/Exception.h"

namespace Detection
{

// What the framework object throws to the host when a detection step fails.
class HWPROBE_API DetectionFailedException : public Exception
{
public:
    explicit DetectionFailedException(const char* message);
};

} // namespace Detection

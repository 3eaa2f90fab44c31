#pragma once

#include "detection/Exception.h"

namespace Detection
{

// Groups the failed result lookups for handlers.
class HWPROBE_API ResultDBException : public Exception
{
public:
    ResultDBException() = default;
};

} // namespace Detection

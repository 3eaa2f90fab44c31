#pragma once

#include "common/src/base/memory/Exception.h"

namespace vek
{

// Raised wherever running out of memory is reported by an exception.
class HWPROBE_API MemoryException : public Exception
{
public:
    explicit MemoryException(const char* message) : Exception(message) {}
};

} // namespace vek

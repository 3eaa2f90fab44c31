#pragma once

#include "detection/ResultDBException.h"

namespace Detection
{

// A result lookup asked for an index past the last value of its key.
class HWPROBE_API ResultIndexOutOfBoundException : public ResultDBException
{
public:
    explicit ResultIndexOutOfBoundException(unsigned long index);
};

} // namespace Detection

#pragma once

#include "detection/ResultDBException.h"

namespace Detection
{

// A result lookup named a key that holds no value.
class HWPROBE_API ResultNotFoundException : public ResultDBException
{
public:
    explicit ResultNotFoundException(const vek::BasicString& key);
};

} // namespace Detection

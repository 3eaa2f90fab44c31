#pragma once

#include "detection/Exception.h"

namespace Detection
{

// A plug-in module that could not be used; names its full path.
class HWPROBE_API DLLLoadFailedException : public Exception
{
public:
    explicit DLLLoadFailedException(const vek::BasicString& library);
};

} // namespace Detection

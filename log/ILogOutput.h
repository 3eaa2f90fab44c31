#pragma once

#include "platform/Export.h"

#include <ctime>

namespace Log
{

// A log sink, implemented by hosts. Write comes before the destructor: the slot order is the
// contract with host programs.
class HWPROBE_API ILogOutput
{
public:
    // `text` is the formatted message (at most 2047 characters); `when` is valid only during
    // the call.
    virtual void Write(int level, const char* category, const time_t* when, const char* text) = 0;
    virtual ~ILogOutput() {}
};

} // namespace Log

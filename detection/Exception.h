#pragma once

#include "common/src/base/BasicString.h"

namespace Detection
{

// Root of every failure the framework reports. Carries one message, built when the exception
// is constructed. Thrown by value, caught by reference.
class HWPROBE_API Exception
{
public:
    Exception() = default;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() = default;

    const char* GetErrorMsg() const { return message.c_str(); }

protected:
    explicit Exception(vek::BasicString message) : message(std::move(message)) {}

    vek::BasicString message;
};

} // namespace Detection

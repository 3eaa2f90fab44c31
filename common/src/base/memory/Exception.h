#pragma once

#include "platform/Export.h"

namespace vek
{

// The base runtime's exception: a fixed buffer, so that throwing it never allocates.
class HWPROBE_API Exception
{
public:
    static const unsigned int MessageCapacity = 4096;

    // Keeps at most MessageCapacity - 1 characters of `message` (null gives an empty text).
    explicit Exception(const char* message);

    const char* GetMessage() const { return message; }

private:
    char message[MessageCapacity];
};

} // namespace vek

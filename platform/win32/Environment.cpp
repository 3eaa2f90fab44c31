/*
 * Reads and writes the process environment; an unset variable and an empty one both read as an
 * empty string.
 */
#include "platform/Environment.h"

#include <windows.h>

namespace platform
{

std::string ReadEnvironment(const char* name)
{
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0)
    {
        return std::string();
    }
    std::string value(size, '\0');
    // The first call counts the terminator, this one does not: "abc" gives size 4, then length 3.
    // A value that grew in between gives a length of at least `size` and reads as empty.
    const DWORD length = GetEnvironmentVariableA(name, &value[0], size);
    value.resize(length < size ? length : 0);
    return value;
}

void WriteEnvironment(const char* name, const char* value)
{
    // A null `value` deletes the variable.
    SetEnvironmentVariableA(name, value);
}

} // namespace platform

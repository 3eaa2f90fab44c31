/*
 * Wraps getenv and setenv; an unset variable reads as empty, and writing replaces an existing
 * value.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform
{

std::string ReadEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void WriteEnvironment(const char* name, const char* value)
{
    setenv(name, value, 1);
}

} // namespace platform

/*
 * Keeps wasSet beside the old text, so an empty variable comes back empty, not unset.
 */
#include "EnvironmentOverride.h"

#include <cstdlib>

EnvironmentOverride::EnvironmentOverride(const char* name, const char* value)
    : name(name), wasSet(std::getenv(name) != nullptr)
{
    if (wasSet)
    {
        // Copied first, since changing the variable may invalidate the string getenv returned.
        previous = std::getenv(name);
    }
    if (value != nullptr)
    {
        setenv(name, value, 1);
    }
    else
    {
        unsetenv(name);
    }
}

EnvironmentOverride::~EnvironmentOverride()
{
    if (wasSet)
    {
        setenv(name.c_str(), previous.c_str(), 1);
    }
    else
    {
        unsetenv(name.c_str());
    }
}

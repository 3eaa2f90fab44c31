#pragma once

#include <string>

// Sets or unsets an environment variable for as long as it lives, then puts back what was.
class EnvironmentOverride
{
public:
    // Null `value` unsets the variable.
    EnvironmentOverride(const char* name, const char* value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::string name;
    bool wasSet;
    std::string previous;
};

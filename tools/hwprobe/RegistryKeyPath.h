#pragma once

#include "platform/Registry.h"

#include <string>

// A registry key as the command takes it: a root, then a backslash and the path below it. Only
// the roots a configuration is saved under are accepted: HKCU or HKEY_CURRENT_USER, HKLM or
// HKEY_LOCAL_MACHINE, in any case.
struct RegistryKeyPath
{
    HKEY root = nullptr;
    // The root's long name, as the command prints it.
    std::string rootName;
    // Empty for the root itself.
    std::string subKey;

    // False, leaving `path` alone, when `text` does not start with an accepted root.
    static bool Parse(const std::string& text, RegistryKeyPath* path);

    // The key's full name: the root's long name, a backslash and the path below it.
    std::string FullName() const;
};

#pragma once

#include "platform/Registry.h"

#include <cstddef>
#include <string>

// A registry key as the command takes it: a root, then a backslash and the path below it. Only
// the roots a configuration is saved under are accepted: HKCU or HKEY_CURRENT_USER, HKLM or
// HKEY_LOCAL_MACHINE, in any case.
struct RegistryKeyPath
{
    // The limits of the Windows registry, which the command keeps on every target: a key is at
    // most this many levels below its root, and each of its names at most this long.
    static constexpr size_t MaxLevels = 512;
    static constexpr size_t MaxNameLength = 255;

    HKEY root = nullptr;
    // The root's long name, as the command prints it.
    std::string rootName;
    // Empty for the root itself.
    std::string subKey;

    // False, leaving `path` alone, when `text` does not start with an accepted root.
    static bool Parse(const std::string& text, RegistryKeyPath* path);

    // What keeps `text` from being a key the command may use, as a sentence; empty when
    // nothing does. Besides the root, a key may hold no control character (a line feed in a
    // name would forge lines in every text that shows it), and must keep to the limits above.
    static std::string Refusal(const std::string& text);

    // The key's full name: the root's long name, a backslash and the path below it.
    std::string FullName() const;

    // How many levels below its root the key lies: the names of its path.
    size_t Levels() const;
};

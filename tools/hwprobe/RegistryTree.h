#pragma once

#include "tools/hwprobe/RegistryKeyPath.h"
#include "tools/hwprobe/RegistryValue.h"

#include <string>
#include <vector>

// A registry key with everything below it: its full name, its values and its subkeys, each in
// the registry's order.
struct RegistryTree
{
    std::string name;
    std::vector<RegistryValue> values;
    std::vector<RegistryTree> subkeys;

    // Reads the key `path` with everything below it. Returns the registry's error code when a
    // key cannot be opened or listed.
    static long Read(const RegistryKeyPath& path, RegistryTree* tree);

    // Appends the tree as lines: for each key, every key before its subkeys, the line `key`
    // writes for it, then the line `value` writes for each of its values, then an empty line.
    void AppendLines(std::string& out, void (*key)(std::string&, const RegistryTree&),
                     void (*value)(std::string&, const RegistryValue&)) const;
};

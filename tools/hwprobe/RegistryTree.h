#pragma once

#include "tools/hwprobe/RegistryKeyPath.h"
#include "tools/hwprobe/RegistryValue.h"

#include <string>
#include <vector>

// A registry key with everything below it: its name, its values and its subkeys, each in the
// registry's order. A key keeps only its own name, the top key its full name: full names are
// built on the way down, so that a deep tree takes room and time in proportion to its size.
struct RegistryTree
{
    // What Read returns when a key below the one read lies more than
    // RegistryKeyPath::MaxLevels levels below the root: deeper than a registry key may be.
    static constexpr long TooDeep = -1;

    std::string name;
    std::vector<RegistryValue> values;
    std::vector<RegistryTree> subkeys;

    // Reads the key `path` with everything below it. Returns the registry's error code when a
    // key cannot be opened or listed, or TooDeep.
    static long Read(const RegistryKeyPath& path, RegistryTree* tree);

    // Appends the tree as lines: for each key, every key before its subkeys, the line `key`
    // writes for its full name, then the line `value` writes for each of its values (told the
    // key's full name too), then an empty line.
    void AppendLines(std::string& out, void (*key)(std::string& out, const std::string& fullName),
                     void (*value)(std::string& out, const std::string& keyName,
                                   const RegistryValue& value)) const;
};

/*
 * Copies a registry key and its subkeys into memory and later walks the copy to write it as lines.
 * Read fills the tree through the recursive ReadKey; AppendLines works on the copy alone and
 * leaves the wording of each line to the two functions it is given. When Read fails, the tree
 * keeps what was read so far, so check the result before using the tree.
 */
#include "tools/hwprobe/RegistryTree.h"

namespace
{

// Reads the key `subKey` below `parent`, which lies `level` levels below the root.
long ReadKey(HKEY parent, const std::string& subKey, size_t level, RegistryTree* tree)
{
    HKEY key = nullptr;
    long result = platform::OpenRegistryKey(parent, subKey.c_str(), KEY_READ, &key);
    if (result != ERROR_SUCCESS)
    {
        return result;
    }
    RegistryValue value;
    for (uint32_t i = 0; (result = platform::EnumerateRegistryValue(
                              key, i, &value.name, &value.type, &value.data)) == ERROR_SUCCESS;
         ++i)
    {
        tree->values.push_back(value);
    }
    std::string subkey;
    if (result == ERROR_NO_MORE_ITEMS)
    {
        for (uint32_t i = 0;
             (result = platform::EnumerateRegistryKey(key, i, &subkey)) == ERROR_SUCCESS; ++i)
        {
            // Checked before descending, which also bounds the recursion: a key at level 512 is
            // read itself, but a subkey of it gives TooDeep.
            if (level + 1 > RegistryKeyPath::MaxLevels)
            {
                result = RegistryTree::TooDeep;
                break;
            }
            tree->subkeys.emplace_back();
            tree->subkeys.back().name = subkey;
            result = ReadKey(key, subkey, level + 1, &tree->subkeys.back());
            if (result != ERROR_SUCCESS)
            {
                break;
            }
        }
    }
    // The handle stays open until here because subkeys are opened relative to it; every way out
    // after the opening passes this line.
    platform::CloseRegistryKey(key);
    return result == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : result;
}

void AppendKey(const RegistryTree& tree, std::string& path,
               void (*key)(std::string&, const std::string&),
               void (*value)(std::string&, const std::string&, const RegistryValue&),
               std::string& out)
{
    key(out, path);
    out += '\n';
    for (const RegistryValue& each : tree.values)
    {
        value(out, path, each);
        out += '\n';
    }
    out += '\n';
    const size_t length = path.size();
    for (const RegistryTree& subkey : tree.subkeys)
    {
        path += '\\';
        path += subkey.name;
        AppendKey(subkey, path, key, value, out);
        // One buffer serves the whole walk: each call must leave `path` as it got it, or the next
        // sibling's name would be appended to this one's.
        path.resize(length);
    }
}

} // namespace

long RegistryTree::Read(const RegistryKeyPath& path, RegistryTree* tree)
{
    tree->name = path.FullName();
    return ReadKey(path.root, path.subKey, path.Levels(), tree);
}

void RegistryTree::AppendLines(std::string& out,
                               void (*key)(std::string& out, const std::string& fullName),
                               void (*value)(std::string& out, const std::string& keyName,
                                             const RegistryValue& value)) const
{
    std::string path = name;
    AppendKey(*this, path, key, value, out);
}

#include "tools/hwprobe/RegistryTree.h"

namespace
{

long ReadKey(HKEY parent, const std::string& subKey, const std::string& name, RegistryTree* tree)
{
    HKEY key = nullptr;
    long result = platform::OpenRegistryKey(parent, subKey.c_str(), KEY_READ, &key);
    if (result != ERROR_SUCCESS)
    {
        return result;
    }
    tree->name = name;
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
            tree->subkeys.emplace_back();
            result = ReadKey(key, subkey, name + "\\" + subkey, &tree->subkeys.back());
            if (result != ERROR_SUCCESS)
            {
                break;
            }
        }
    }
    platform::CloseRegistryKey(key);
    return result == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : result;
}

} // namespace

long RegistryTree::Read(const RegistryKeyPath& path, RegistryTree* tree)
{
    return ReadKey(path.root, path.subKey, path.FullName(), tree);
}

void RegistryTree::AppendLines(std::string& out, void (*key)(std::string&, const RegistryTree&),
                               void (*value)(std::string&, const RegistryValue&)) const
{
    key(out, *this);
    out += '\n';
    for (const RegistryValue& each : values)
    {
        value(out, each);
        out += '\n';
    }
    out += '\n';
    for (const RegistryTree& subkey : subkeys)
    {
        subkey.AppendLines(out, key, value);
    }
}

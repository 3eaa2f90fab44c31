#include "tools/hwprobe/RegistryCommands.h"

#include "parameters/RegConfigWriter.h"
#include "tools/hwprobe/OutputFile.h"
#include "tools/hwprobe/RegFile.h"
#include "tools/hwprobe/RegistryListing.h"
#include "tools/hwprobe/RegistryTree.h"
#include "tools/hwprobe/ShownText.h"

#include <cstdio>

namespace
{

const int ExitFailure = 1;

RegistryKeyPath Parsed(const std::string& key)
{
    RegistryKeyPath path;
    RegistryKeyPath::Parse(key, &path);
    return path;
}

// Says why the registry refused `path`, with the hive's own account when it has one.
int Failed(const char* doing, const RegistryKeyPath& path, long result)
{
    const char* reason = result == ERROR_FILE_NOT_FOUND  ? "no such key"
                         : result == ERROR_ACCESS_DENIED ? "access denied"
                         : result == ERROR_BAD_PATHNAME  ? "not a valid key path"
                         : result == ERROR_BADDB         ? "the registry cannot be used"
                                                         : nullptr;
    const std::string name = path.FullName();
    if (reason != nullptr)
    {
        std::fprintf(stderr, "hwprobe: cannot %s %s: %s\n", doing, name.c_str(), reason);
    }
    else
    {
        std::fprintf(stderr, "hwprobe: cannot %s %s: registry error %ld\n", doing, name.c_str(),
                     result);
    }
    const std::string hive = platform::GetRegistryHiveError();
    if (!hive.empty())
    {
        std::fprintf(stderr, "hwprobe: %s\n", hive.c_str());
    }
    return ExitFailure;
}

// Writes the text of the whole tree, or nothing at all when it cannot be made.
int PrintTree(const std::string& key, std::string (*format)(const RegistryTree&),
              const std::string& output)
{
    const RegistryKeyPath path = Parsed(key);
    RegistryTree tree;
    const long result = RegistryTree::Read(path, &tree);
    if (result == RegistryTree::TooDeep)
    {
        std::fprintf(stderr,
                     "hwprobe: cannot read %s: it holds keys more than %u levels below the root, "
                     "deeper than a registry key may be; delete them with the program that wrote "
                     "them\n",
                     Shown(path.FullName()).c_str(),
                     static_cast<unsigned>(RegistryKeyPath::MaxLevels));
        return ExitFailure;
    }
    if (result != ERROR_SUCCESS)
    {
        return Failed("read", path, result);
    }
    std::string text;
    try
    {
        text = format(tree);
    }
    catch (const RegFileRefusal& refusal)
    {
        std::fprintf(stderr, "hwprobe: %s\n", refusal.what());
        return ExitFailure;
    }
    return WriteOutput(output, text) ? 0 : ExitFailure;
}

} // namespace

int SaveConfig(const std::string& key, ParameterList* list)
{
    // The writer reports nothing, so the key is tried first: a root that may not be written
    // or a hive that cannot be used is said here.
    const RegistryKeyPath path = Parsed(key);
    HKEY opened = nullptr;
    const long result =
        platform::CreateRegistryKey(path.root, path.subKey.c_str(), KEY_ALL_ACCESS, &opened);
    if (result != ERROR_SUCCESS)
    {
        return Failed("write", path, result);
    }
    platform::CloseRegistryKey(opened);
    Detection::RegConfigWriter().WriteConfig(path.root, path.subKey.c_str(), list);
    const std::string hive = platform::GetRegistryHiveError();
    if (!hive.empty())
    {
        std::fprintf(stderr, "hwprobe: saving to %s failed: %s\n", path.FullName().c_str(),
                     hive.c_str());
        return ExitFailure;
    }
    return 0;
}

int ShowConfig(const std::string& key)
{
    return PrintTree(key, ListRegistryTree, std::string());
}

int ExportConfigAsReg(const std::string& key, const std::string& output)
{
    return PrintTree(key, RegFileText, output);
}

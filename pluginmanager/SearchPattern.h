#pragma once

#include "platform/Export.h"

#include <string>

namespace PluginManagerAPI
{

// One place to search for plug-in modules.
class HWPROBE_API SearchPattern
{
public:
    // `directory` must not be empty. The pattern is lower-cased; the directory is folded as
    // the file system compares paths (lower-cased on Windows, kept on POSIX, where another
    // case names another directory) and ends with the path separator.
    SearchPattern(std::string directory, std::string pattern, bool recursive);

    std::string directory;
    std::string pattern;
    // Kept for derived managers; the walk descends into subdirectories either way.
    bool recursive;
};

} // namespace PluginManagerAPI

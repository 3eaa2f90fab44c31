#pragma once

#include "platform/Export.h"

#include <string>
#include <vector>

namespace platform
{

// Names of the entries of `directory` (which ends with PathSeparator()) whose names match
// `pattern` by the Windows wildcard rules: "*" any run of characters, "?" one character,
// letters compared ASCII case-insensitively. Windows lists in the order the file system
// returns (by name, case-insensitively, on NTFS); POSIX sorts by name the same way. A
// directory that cannot be read lists nothing.
HWPROBE_API std::vector<std::string> ListDirectory(const std::string& directory,
                                                   const std::string& pattern);

// Whether `path` names an existing directory (following links).
HWPROBE_API bool IsDirectory(const std::string& path);

// The last component of `path`: what follows its last separator.
HWPROBE_API std::string LastPathComponent(const std::string& path);

// A key that is equal for two paths naming the same directory, however they reach it
// (links, junctions, case); empty when the directory cannot be opened.
HWPROBE_API std::string DirectoryIdentity(const std::string& path);

// `path` as the file system compares it: lower-cased where names are case-insensitive
// (Windows), unchanged where they are not (POSIX), so that a path can still be opened.
HWPROBE_API std::string FoldPathCase(const std::string& path);

// ASCII A-Z to a-z; other bytes are kept.
HWPROBE_API std::string ToLowerAscii(std::string text);

} // namespace platform

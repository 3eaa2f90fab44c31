#pragma once

#include "platform/Export.h"

#include <string>

namespace platform
{

// The character that separates path components on this platform.
HWPROBE_API char PathSeparator();

// Full path of the running program's executable file; empty if it cannot be read.
HWPROBE_API std::string GetProgramPath();

// Directory of the running program's executable, ending with PathSeparator(); empty when the
// system does not tell the program's path.
HWPROBE_API std::string GetProgramDirectory();

// Makes GetProgramDirectory() answer `directory` (empty: as when the system withholds the
// path) until called with null: how tests stand in for such a system. The text must outlive
// the override.
HWPROBE_API void OverrideProgramDirectory(const char* directory);

} // namespace platform

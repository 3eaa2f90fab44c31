#pragma once

#include "platform/Export.h"

#include <string>

namespace platform
{

// The character that separates path components on this platform.
HWPROBE_API char PathSeparator();

// Full path of the running program's executable file; empty if it cannot be read.
HWPROBE_API std::string GetProgramPath();

// Directory of the running program's executable, ending with PathSeparator().
HWPROBE_API std::string GetProgramDirectory();

} // namespace platform

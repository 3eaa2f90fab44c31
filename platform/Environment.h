#pragma once

#include "platform/Export.h"

#include <string>

namespace platform
{

// The process's environment, shared by every module of the process: on Windows each module may
// carry its own C runtime with its own copy of the variables, so both sides of a setting that
// crosses modules (the command and a plug-in) use these.

// The value of the variable `name`; empty when it is not set.
HWPROBE_API std::string ReadEnvironment(const char* name);

// Sets the variable `name` to `value` for this process and the programs it starts.
HWPROBE_API void WriteEnvironment(const char* name, const char* value);

} // namespace platform

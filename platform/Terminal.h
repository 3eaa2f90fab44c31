#pragma once

#include "platform/Export.h"

namespace platform
{

// Whether standard error goes to a terminal (a console on Windows), where progress may be
// drawn over itself.
HWPROBE_API bool IsStandardErrorTerminal();

} // namespace platform

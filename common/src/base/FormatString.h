#pragma once

#include "common/src/base/BasicString.h"
#include "platform/Export.h"

#include <cstdarg>

namespace vek
{

// printf-style formatting into a framework string of whatever length the text needs.
HWPROBE_API BasicString FormatString(const char* format, ...) HWPROBE_PRINTF(1, 2);
HWPROBE_API BasicString FormatStringV(const char* format, va_list args);

} // namespace vek

/*
 * Formats printf-style text in two passes, the first measuring it, the second writing into a
 * string of that length.
 */
#include "common/src/base/FormatString.h"

#include <cstdio>

namespace vek
{

BasicString FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BasicString text = FormatStringV(format, args);
    va_end(args);
    return text;
}

BasicString FormatStringV(const char* format, va_list args)
{
    // Measuring uses up a va_list, so it gets a copy and `args` stays fresh for the second pass.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
    {
        return BasicString();
    }
    BasicString text(static_cast<size_t>(length), '\0');
    std::vsnprintf(&text[0], text.size() + 1, format, args);
    return text;
}

} // namespace vek

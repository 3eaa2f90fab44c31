#include "platform/SystemMessageBox.h"

#include <cstdio>

namespace platform
{

// There is no desktop dialog to rely on: the box is written to standard error and reported as
// not shown, so the caller takes its default answer.
int ShowSystemMessageBox(const char* text, const char* caption, unsigned int)
{
    std::fprintf(stderr, "%s\n%s\n", caption != nullptr ? caption : "",
                 text != nullptr ? text : "");
    std::fflush(stderr);
    return 0;
}

} // namespace platform

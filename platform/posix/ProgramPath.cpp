/*
 * Finds the executable through the /proc/self/exe link.
 */
#include "platform/ProgramPath.h"

#include <climits>
#include <unistd.h>

namespace platform
{

char PathSeparator()
{
    return '/';
}

std::string GetProgramPath()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink cuts long paths silently and adds no terminator, so a full buffer counts as
    // failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer))
    {
        return std::string();
    }
    return std::string(buffer, static_cast<size_t>(length));
}

} // namespace platform

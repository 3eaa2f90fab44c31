/*
 * Supplies the path separator and the running program's full path.
 */
#include "platform/ProgramPath.h"

#include <windows.h>

namespace platform
{

char PathSeparator()
{
    return '\\';
}

std::string GetProgramPath()
{
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A length of MAX_PATH means the path was cut, so it counts as a failure.
    if (length == 0 || length >= MAX_PATH)
    {
        return std::string();
    }
    return std::string(buffer, length);
}

} // namespace platform

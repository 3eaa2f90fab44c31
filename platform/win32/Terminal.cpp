/*
 * Detects a console on standard error: GetConsoleMode fails for files and pipes.
 */
#include "platform/Terminal.h"

#include <windows.h>

namespace platform
{

bool IsStandardErrorTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

} // namespace platform

/*
 * Tells whether standard error is a terminal, rather than a file or pipe.
 */
#include "platform/Terminal.h"

#include <unistd.h>

namespace platform
{

bool IsStandardErrorTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

} // namespace platform

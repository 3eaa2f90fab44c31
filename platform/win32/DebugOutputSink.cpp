/*
 * Passes text unchanged to the Windows debugger output, adding no line end.
 */
#include "platform/DebugOutputSink.h"

#include <windows.h>

namespace platform
{

void WriteToSystemDebugger(const char* text)
{
    OutputDebugStringA(text);
}

} // namespace platform

#include "platform/ModuleUnload.h"

#include <cstdlib>

namespace platform
{

// atexit belongs to the calling module on both targets: glibc links it statically into each
// shared object as __cxa_atexit with that object's own handle, which dlclose runs, and the
// mingw-w64 startup code gives every DLL its own exit table, run at DLL_PROCESS_DETACH.
void CallAtModuleUnload(void (*function)())
{
    std::atexit(function);
}

} // namespace platform

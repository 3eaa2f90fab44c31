#pragma once

namespace platform
{

// Runs `function` when the module that calls this is unloaded, or at process exit if it never
// is; functions registered this way run in reverse order of registration.
void CallAtModuleUnload(void (*function)());

} // namespace platform

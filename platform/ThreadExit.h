#pragma once

namespace platform
{

// One process-wide hook that runs on a thread as it ends, with the value that thread set
// (threads that set none are skipped). Windows runs it even for a module that turned off its
// thread notifications.
using ThreadExitFunction = void (*)(void* value);

// Installs `function`; false when the system has no slot left. Call it once.
bool InstallThreadExitHook(ThreadExitFunction function);

// Removes the hook, so that no thread ending later calls into a module being unloaded.
void RemoveThreadExitHook();

// The calling thread's value (null at first).
void SetThreadExitValue(void* value);

} // namespace platform

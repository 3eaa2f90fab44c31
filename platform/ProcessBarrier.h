#pragma once

namespace platform
{

// Sets up ProcessBarrier; false when the system has none, and then ProcessBarrier must not be
// called. Call it before the first ProcessBarrier; later calls return the first answer.
bool EnableProcessBarrier();

// Returns once every other thread of the process has passed a full memory barrier: a thread
// that orders its own store before its next load with nothing but a compiler barrier is then
// seen either to have stored, or to load what this thread stored before the call.
void ProcessBarrier();

} // namespace platform

#pragma once

#include "platform/Export.h"

namespace platform
{

// Seconds of processor time the calling thread has had: what a benchmark divides by, so
// that time the system gave to other programs does not count against the thread.
HWPROBE_API double ThreadProcessorSeconds();

} // namespace platform

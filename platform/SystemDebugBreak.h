#pragma once

namespace platform
{

// Raises the platform's breakpoint trap unconditionally.
void SystemDebugBreak();

} // namespace platform

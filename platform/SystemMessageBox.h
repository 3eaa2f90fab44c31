#pragma once

namespace platform
{

// The operating system's own message box; 0 when it cannot show one.
int ShowSystemMessageBox(const char* text, const char* caption, unsigned int style);

} // namespace platform

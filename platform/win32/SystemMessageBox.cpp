/*
 * Shows a modal Windows message box without an owner and returns the button chosen.
 */
#include "platform/SystemMessageBox.h"

#include <windows.h>

namespace platform
{

int ShowSystemMessageBox(const char* text, const char* caption, unsigned int style)
{
    return MessageBoxA(nullptr, text, caption, style);
}

} // namespace platform

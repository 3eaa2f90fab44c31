#pragma once

#include "platform/Export.h"

namespace platform
{

// Answers a message box with one of the Windows dialog answers (IDOK = 1 ... IDNO = 7), or 0
// when no box could be shown.
using MessageBoxHandler = int (*)(const char* text, const char* caption, unsigned int style,
                                  void* context);

// Shows a modal message box with a Windows style (MB_* bits) and returns the answer, or 0 if
// no box could be shown, in which case the caller takes its default answer. A handler
// installed by the host or a test answers instead of a window.
HWPROBE_API int ShowMessageBox(const char* text, const char* caption, unsigned int style);

// Installs a process-wide handler that answers every message box (null removes it).
HWPROBE_API void SetMessageBoxHandler(MessageBoxHandler handler, void* context);

} // namespace platform

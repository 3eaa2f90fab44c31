#pragma once

#include "plugins/display/DisplayReport.h"

namespace Display
{

// Adds Win32's display devices: each output of an adapter is a display device, and the
// adapter is what the outputs' registry keys have in common. The primary output is the one
// Windows flags so.
void SurveyDisplayDevices(DisplayReport& report);

} // namespace Display

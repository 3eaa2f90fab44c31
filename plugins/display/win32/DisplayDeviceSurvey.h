#pragma once

#include "results/IResultDatabase.h"

namespace Display
{

// Writes the display keys from Win32's display devices: each output of an adapter is a
// display device, and the adapter is what the outputs' registry keys have in common.
void SurveyDisplayDevices(Detection::IResultDatabase* db);

} // namespace Display

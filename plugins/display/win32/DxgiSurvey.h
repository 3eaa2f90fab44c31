#pragma once

#include "plugins/display/DisplayReport.h"

#include <string>

namespace Display
{

// Adds what DXGI tells of the adapters (ids, description, memory in 64 bits where SIZE_T has
// them, the software flag) and of their outputs (the desktop's place; the one at (0,0) is
// primary). Each DXGI adapter joins the display-device adapter that owns one of its outputs,
// else the first with its ids, else becomes an adapter of its own; DXGI's identity and figures
// win. Answers why DXGI told nothing, or "".
std::string SurveyDxgi(DisplayReport& report);

} // namespace Display

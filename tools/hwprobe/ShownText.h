#pragma once

#include <cstddef>
#include <string>

// Text as the command shows it on a line of its own: control characters are escaped (\t, \n,
// \xNN), so that no text a probe, an interpreter or another program wrote can break a line or
// forge one.
void AppendShown(std::string& out, const char* text, size_t length);
std::string Shown(const std::string& text);

#pragma once

#include <cstddef>
#include <string>

// Appends text[0 .. length) to `out` as a quoted JSON string that is valid whatever the bytes:
// quotes, backslashes and control characters are escaped, valid UTF-8 passes through, and any
// other byte becomes \u00XX (read back as the character of that code).
void AppendJsonString(std::string& out, const char* text, size_t length);

#pragma once

#include <string>

// TOML allows characters beyond ASCII only in quoted texts and comments. The parser we use
// reaches undefined behaviour on many of them (Latin-1 letters, Greek, Cyrillic, U+FB26 to
// U+FEFE...) where it looks for the end of a bare value or for white space outside those, so
// such a character is found, and refused, before the text reaches it.

// Finds the first byte beyond ASCII that stands outside a quoted text or a comment of `text`;
// false when there is none, else its line and column (1-based, the column in characters).
bool FindNonAsciiOutsideQuotes(const std::string& text, unsigned* line, unsigned* column);

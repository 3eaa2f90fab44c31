#pragma once

#include <cstdio>

// A message box handler for death tests: shows the box on standard error and answers No, as a
// person ending the program would.
inline int AnswerNo(const char* text, const char*, unsigned int, void*)
{
    std::fprintf(stderr, "%s\n", text);
    return 7;
}

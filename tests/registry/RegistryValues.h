#pragma once

#include "platform/Registry.h"

#include <string>
#include <vector>

// What the registry holds, read and written the way a careful caller does.

struct StoredValue
{
    long result;
    uint32_t type;
    std::string bytes;
};

// The value's size first, then exactly that much.
StoredValue Read(HKEY key, const char* name);

long Write(HKEY key, const char* name, uint32_t type, const std::string& bytes);

// In the registry's order; a failing listing fails the test.
std::vector<std::string> SubkeyNames(HKEY key);
std::vector<std::string> ValueNames(HKEY key);

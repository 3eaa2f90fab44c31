#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One value of a registry key as it is stored: name, type code and bytes.
struct RegistryValue
{
    std::string name;
    uint32_t type = 0;
    std::vector<unsigned char> data;
};

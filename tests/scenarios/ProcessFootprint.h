#pragma once

#include <cstddef>

// What this process occupies at one moment: resident memory and loaded modules (the program,
// its libraries and every plug-in module still mapped).
struct ProcessFootprint
{
    size_t residentBytes;
    size_t modules;

    static ProcessFootprint Now();
};

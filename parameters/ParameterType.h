#pragma once

#include <cstdint>

// The type code every parameter reports. Interpreters and the registry code switch on the
// numbers, so they never change; 6 and 8 are not assigned.
enum class ParameterType : int32_t
{
    Int = 0,
    Float = 1,
    String = 2,
    Enum = 3,
    Bool = 4,
    RGBColor = 5,
    ExtendedString = 7,
    Vector2 = 9,
    Vector3 = 10,
    Vector4 = 11,
    Matrix22 = 12,
    Matrix33 = 13,
    Matrix44 = 14,
    SubList = 15,
    DynamicList = 16,
};

static_assert(sizeof(ParameterType) == 4, "type codes are 32-bit");

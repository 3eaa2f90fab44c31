#pragma once

#include <cstdint>

// Plain values of the typed accessors: setters take them by value, getters fill them through a
// pointer. Their bytes are the creators' variables, so the layouts are the same on every target.

struct RGBColorValue
{
    unsigned char red;
    unsigned char green;
    unsigned char blue;

    // The 32-bit form a colour has when passed by value: red in bits 0-7, green in 8-15, blue
    // in 16-23.
    uint32_t ToPacked() const
    {
        return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
               static_cast<uint32_t>(blue) << 16;
    }
    static RGBColorValue FromPacked(uint32_t packed)
    {
        return RGBColorValue{static_cast<unsigned char>(packed),
                             static_cast<unsigned char>(packed >> 8),
                             static_cast<unsigned char>(packed >> 16)};
    }
};

// Vectors and square matrices of floats, in the storage order of the creator's variable (rows
// and columns are never interpreted).
struct Vector2f
{
    float values[2];
};
struct Vector3f
{
    float values[3];
};
struct Vector4f
{
    float values[4];
};
struct Matrix22f
{
    float values[4];
};
struct Matrix33f
{
    float values[9];
};
struct Matrix44f
{
    float values[16];
};

static_assert(sizeof(RGBColorValue) == 3, "a colour is 3 bytes, no filler");
static_assert(sizeof(Vector2f) == 8, "2 floats");
static_assert(sizeof(Vector3f) == 12, "3 floats");
static_assert(sizeof(Vector4f) == 16, "4 floats");
static_assert(sizeof(Matrix22f) == 16, "4 floats");
static_assert(sizeof(Matrix33f) == 36, "9 floats");
static_assert(sizeof(Matrix44f) == 64, "16 floats");

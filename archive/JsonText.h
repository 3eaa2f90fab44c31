#pragma once

#include <cstddef>
#include <string>

// The texts of a JSON archive's values, the same on every target and in every locale.
namespace JsonText
{

// `bytes` as a quoted JSON string; false, with `out` unchanged, when they are not UTF-8.
bool Quote(const std::string& bytes, std::string& out);

// The shortest text that reads back as the same value, with a fraction or an exponent so that
// it reads as a number with one; "Infinity", "-Infinity", "NaN", or "NaN(0x...)" with the bits
// of any other NaN, for the values JSON has no number for.
std::string Float(float value);
std::string Double(double value);

// Reads a text of Float or Double, or any JSON number; false when it is none or out of range.
bool ParseFloat(const std::string& text, float& value);
bool ParseDouble(const std::string& text, double& value);

// "line L, column C" of the byte before `offset` in `text`, as the parser counts them.
std::string Position(const std::string& text, size_t offset);

} // namespace JsonText

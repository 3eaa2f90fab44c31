/*
 * Turns floats and doubles into text and back without losing a bit, quotes strings by way of
 * nlohmann::json and names a place in a text. One pair of templates does the number work for both
 * widths; the public functions pick the value type and the unsigned type of the same size.
 */
#include "archive/JsonText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{

// The default NaN, written as plain "NaN"; any other keeps its bits.
template <class Bits> struct QuietNaN;
template <> struct QuietNaN<uint32_t>
{
    static const uint32_t bits = 0x7FC00000u;
};
template <> struct QuietNaN<uint64_t>
{
    static const uint64_t bits = 0x7FF8000000000000u;
};

template <class T, class Bits> std::string Shortest(T value)
{
    static_assert(sizeof(T) == sizeof(Bits), "the bits of the value");
    if (std::isinf(value))
    {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (std::isnan(value))
    {
        // A NaN compares unequal even to itself, so its bits are compared instead.
        Bits bits;
        std::memcpy(&bits, &value, sizeof(bits));
        if (bits == QuietNaN<Bits>::bits)
        {
            return "NaN";
        }
        char hex[2 * sizeof(Bits) + 1];
        const auto end = std::to_chars(hex, hex + sizeof(hex), bits, 16).ptr;
        const std::string digits(hex, end);
        // to_chars drops leading zeros; they are put back because Parse knows this form by its
        // exact length, 15 characters for a float and 23 for a double.
        return "NaN(0x" + std::string(2 * sizeof(Bits) - digits.size(), '0') + digits + ")";
    }
    char text[64];
    const std::string shortest(text, std::to_chars(text, text + sizeof(text), value).ptr);
    // to_chars prints 1 as "1", which becomes "1.0" here; "1e+20" already has an exponent and
    // stays as it is.
    return shortest.find_first_of(".e") == std::string::npos ? shortest + ".0" : shortest;
}

template <class T, class Bits> bool Parse(const std::string& text, T& value)
{
    if (text == "Infinity" || text == "-Infinity")
    {
        value = text[0] == '-' ? -std::numeric_limits<T>::infinity()
                               : std::numeric_limits<T>::infinity();
        return true;
    }
    if (text == "NaN")
    {
        const Bits bits = QuietNaN<Bits>::bits;
        std::memcpy(&value, &bits, sizeof(value));
        return true;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.size() == 2 * sizeof(Bits) + 7 && text.compare(0, 6, "NaN(0x") == 0 &&
        text.back() == ')')
    {
        Bits bits = 0;
        const auto scanned = std::from_chars(begin + 6, end - 1, bits, 16);
        T nan;
        std::memcpy(&nan, &bits, sizeof(nan));
        // The digits must run right up to the bracket and form a NaN: NaN(0x3F800000) holds the
        // bits of 1.0f and is refused.
        if (scanned.ec != std::errc() || scanned.ptr != end - 1 || !std::isnan(nan))
        {
            return false;
        }
        value = nan;
        return true;
    }
    // A JSON number: the spellings of infinity and NaN that from_chars also takes are not one.
    const char* digits = begin != end && *begin == '-' ? begin + 1 : begin;
    if (digits == end || *digits < '0' || *digits > '9')
    {
        return false;
    }
    T scanned = 0;
    const auto result = std::from_chars(begin, end, scanned);
    // Leftover characters, as in "1.5x", and numbers too large for T, as 1e999, fail before
    // `value` is touched.
    if (result.ec != std::errc() || result.ptr != end)
    {
        return false;
    }
    value = scanned;
    return true;
}

} // namespace

namespace JsonText
{

bool Quote(const std::string& bytes, std::string& out)
{
    try
    {
        // dump throws type_error on bytes that are not UTF-8, before the assignment, so `out`
        // keeps its old text.
        out = nlohmann::json(bytes).dump();
        return true;
    }
    catch (const nlohmann::json::type_error&)
    {
        return false;
    }
}

std::string Float(float value)
{
    return Shortest<float, uint32_t>(value);
}

std::string Double(double value)
{
    return Shortest<double, uint64_t>(value);
}

bool ParseFloat(const std::string& text, float& value)
{
    return Parse<float, uint32_t>(text, value);
}

bool ParseDouble(const std::string& text, double& value)
{
    return Parse<double, uint64_t>(text, value);
}

std::string Position(const std::string& text, size_t offset)
{
    const size_t last = offset == 0 ? 0 : offset - 1;
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < last && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(last - lineStart + 1);
}

} // namespace JsonText

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One value of a configuration file or of the command line, in a person's terms: what a TOML or
// JSON reader found, before it is checked against the parameter it is meant for. It keeps where
// it was found, so that a refusal can point there.
struct SettingValue
{
    enum class Kind
    {
        Bool,
        Integer,
        Float,
        Text,
        Array,
        Other // what a file holds that no setting takes (a table, a date): `text` describes it
    };

    // The most items an array value keeps: no setting takes more (a vector takes 4 numbers, a
    // matrix 4 rows); a longer array is read as Other, described by its length.
    static constexpr size_t MaxItems = 16;

    Kind kind = Kind::Text;
    bool flag = false;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    std::vector<SettingValue> items;
    // Where the value stands in its file, counted from 1; 0 when the format does not tell.
    unsigned line = 0;
    unsigned column = 0;

    static SettingValue Bool(bool value);
    static SettingValue Integer(int64_t value);
    static SettingValue Float(double value);
    static SettingValue Text(std::string value);
    static SettingValue Array(std::vector<SettingValue> items);
    static SettingValue Other(std::string description);

    // The value as it is shown in a message: texts quoted with their control characters
    // escaped, numbers and booleans as written, arrays in brackets, the description of another
    // kind.
    std::string Described() const;

    // The shortest decimal text that reads back as exactly `value` (through a double, as the
    // file readers read numbers), with a point or an exponent so that it reads as a real:
    // "0.1", "1.0", "1e+20", "inf", "-inf", "nan".
    static std::string FloatText(float value);
};

/*
 * Holds one setting's value of any kind and writes it as text. Each factory function sets the kind
 * together with the one member that belongs to it, and Described reads only that member, so the
 * two must be set together. Text and Other share `text`: the kind decides whether it is shown
 * quoted or as it stands.
 */
#include "tools/hwprobe/SettingValue.h"

#include "tools/hwprobe/JsonString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

SettingValue SettingValue::Bool(bool value)
{
    SettingValue setting;
    setting.kind = Kind::Bool;
    setting.flag = value;
    return setting;
}

SettingValue SettingValue::Integer(int64_t value)
{
    SettingValue setting;
    setting.kind = Kind::Integer;
    setting.integer = value;
    return setting;
}

SettingValue SettingValue::Float(double value)
{
    SettingValue setting;
    setting.kind = Kind::Float;
    setting.real = value;
    return setting;
}

SettingValue SettingValue::Text(std::string value)
{
    SettingValue setting;
    setting.kind = Kind::Text;
    setting.text = std::move(value);
    return setting;
}

SettingValue SettingValue::Array(std::vector<SettingValue> items)
{
    SettingValue setting;
    setting.kind = Kind::Array;
    setting.items = std::move(items);
    return setting;
}

SettingValue SettingValue::Other(std::string description)
{
    SettingValue setting;
    setting.kind = Kind::Other;
    setting.text = std::move(description);
    return setting;
}

std::string SettingValue::Described() const
{
    switch (kind)
    {
    case Kind::Bool:
        return flag ? "true" : "false";
    case Kind::Integer:
        return std::to_string(integer);
    case Kind::Float:
    {
        // A real read from a file is a double; shown as the float nearest to it when that is
        // what it means, else in full.
        const float narrow = static_cast<float>(real);
        // The double 0.1 differs from the float 0.1 widened again, so it goes on to the loop below
        // and still prints as "0.1". NaN needs its own test because it equals nothing, itself
        // included.
        if (static_cast<double>(narrow) == real || std::isnan(real))
        {
            return FloatText(narrow);
        }
        char buffer[64];
        // Takes the fewest digits that read back as the same number; 17 are enough for a double,
        // so the last try fits if no shorter one did.
        for (int digits = 1; digits <= 17; ++digits)
        {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, real);
            if (std::strtod(buffer, nullptr) == real)
            {
                break;
            }
        }
        return buffer;
    }
    case Kind::Text:
    {
        std::string quoted;
        AppendJsonString(quoted, text.data(), text.size());
        return quoted;
    }
    case Kind::Array:
    {
        std::string shown = "[";
        for (size_t i = 0; i < items.size(); ++i)
        {
            // Items describe themselves, so a nested array gets its own brackets.
            shown += (i == 0 ? "" : ", ") + items[i].Described();
        }
        return shown + "]";
    }
    case Kind::Other:
        return text;
    }
    return std::string();
}

std::string SettingValue::FloatText(float value)
{
    if (std::isnan(value))
    {
        return "nan";
    }
    if (std::isinf(value))
    {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[64];
    // Nine digits are enough for a float. For 16, one digit gives "2e+01", which reads back as 20,
    // and two give "16", which ends the loop.
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (static_cast<float>(std::strtod(buffer, nullptr)) == value)
        {
            break;
        }
    }
    std::string text = buffer;
    // Marks a whole number as a real: "16" becomes "16.0", while 100, already written as "1e+02",
    // stays as it is.
    if (text.find_first_of(".en") == std::string::npos)
    {
        text += ".0";
    }
    return text;
}

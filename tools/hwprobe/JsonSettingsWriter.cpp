/*
 * Builds the configuration as a tree in memory, one object per section, and turns it into text in
 * a single dump. The ordered JSON type keeps members as they were inserted, so the text follows
 * the model: the settings of a section first, then its nested sections, each handled by recursion.
 */
#include "tools/hwprobe/JsonSettingsWriter.h"

#include "tools/hwprobe/SettingsModel.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

namespace
{

nlohmann::ordered_json Json(const SettingValue& value)
{
    switch (value.kind)
    {
    case SettingValue::Kind::Bool:
        return value.flag;
    case SettingValue::Kind::Integer:
        return value.integer;
    case SettingValue::Kind::Float:
    {
        // The shortest text of the float, as a double: the float reads back exactly.
        const std::string text = SettingValue::FloatText(static_cast<float>(value.real));
        // A non-finite number would be dumped as null and its value lost, so its text is returned
        // instead.
        if (!std::isfinite(value.real))
        {
            return text;
        }
        // Widening the float directly would print 0.1 as 0.10000000149011612; parsing the short
        // text gives the double that prints as 0.1.
        return std::strtod(text.c_str(), nullptr);
    }
    case SettingValue::Kind::Array:
    {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const SettingValue& item : value.items)
        {
            array.push_back(Json(item));
        }
        return array;
    }
    default:
        return value.text;
    }
}

nlohmann::ordered_json Section(const SettingsModel& model, const SettingsSection& section)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const Setting& setting : section.settings)
    {
        object[setting.key] = Json(model.Value(setting));
    }
    for (const SettingsSection& nested : section.sections)
    {
        // Members are assigned by key, so a nested section with the key of a setting would replace
        // it.
        object[nested.key] = Section(model, nested);
    }
    return object;
}

} // namespace

std::string JsonSettingsWriter::Write(const SettingsModel& model)
{
    // Texts that are not UTF-8 cannot be JSON: their bad bytes become U+FFFD.
    return Section(model, model.Root())
               .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
           "\n";
}

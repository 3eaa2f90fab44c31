/*
 * Parses the whole text first and only then walks the result against the model, so a syntax error,
 * a repeated name or a top value that is no object gives one refusal and no proposals. While
 * parsing, a callback watches for repeated names and trims long arrays. The walk pairs each JSON
 * object with a section of the model; a bad entry there is refused without stopping the walk, so
 * one run can report several.
 */
#include "tools/hwprobe/JsonSettingsReader.h"

#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"
#include "tools/hwprobe/ShownText.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <vector>

namespace
{

using Json = nlohmann::json;

// Values that no setting can hold become Other with a description, which lets the refusal
// sentences name what was found.
SettingValue ValueOf(const Json& json)
{
    switch (json.type())
    {
    case Json::value_t::boolean:
        return SettingValue::Bool(json.get<bool>());
    case Json::value_t::number_integer:
        return SettingValue::Integer(json.get<int64_t>());
    // The parser delivers every non-negative integer as unsigned, so a plain 5 arrives here.
    // 9223372036854775807 still fits an Integer; 9223372036854775808 becomes a Float instead of
    // wrapping to a negative number.
    case Json::value_t::number_unsigned:
    {
        const uint64_t value = json.get<uint64_t>();
        return value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                   ? SettingValue::Integer(static_cast<int64_t>(value))
                   : SettingValue::Float(static_cast<double>(value));
    }
    case Json::value_t::number_float:
        return SettingValue::Float(json.get<double>());
    case Json::value_t::string:
        return SettingValue::Text(json.get<std::string>());
    case Json::value_t::array:
    {
        // No setting takes more than a 4x4 matrix's rows: a longer array is only described.
        if (json.size() > SettingValue::MaxItems)
        {
            return SettingValue::Other("an array of more than " +
                                       std::to_string(SettingValue::MaxItems) + " values");
        }
        std::vector<SettingValue> items;
        for (const Json& item : json)
        {
            items.push_back(ValueOf(item));
        }
        return SettingValue::Array(items);
    }
    case Json::value_t::object:
        return SettingValue::Other("an object");
    // Of what parsed text can hold, only null is left for this case.
    default:
        return SettingValue::Other("null");
    }
}

// Settings are looked up before nested sections, so a name that were both would be taken as the
// setting. Members come in the order of their names, not of the file, because this JSON type sorts
// its objects; refusals follow that order.
void ReadObject(const Json& object, const SettingsModel& model, const SettingsSection& section,
                SettingsEdit& edit)
{
    for (const auto& [name, json] : object.items())
    {
        if (const Setting* setting = model.FindSetting(section, name))
        {
            // Even an object or null is proposed here, as Other: judging whether the value suits
            // the setting is left to the edit.
            edit.Propose(*setting, ValueOf(json));
        }
        else if (const SettingsSection* nested = model.FindSection(section, name))
        {
            if (json.is_object())
            {
                ReadObject(json, model, *nested, edit);
            }
            else
            {
                edit.Refuse(Shown(nested->path) + " is " + ValueOf(json).Described() +
                            ", but it is a list of settings: an object of names and values.");
            }
        }
        else
        {
            edit.Refuse(model.Unknown(section, name));
        }
    }
}

// The line and column of the byte at `offset`, counted from 1.
void Position(const std::string& text, size_t offset, unsigned* line, unsigned* column)
{
    *line = 1;
    *column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++*line;
            *column = 1;
        }
        else
        {
            ++*column;
        }
    }
}

} // namespace

void JsonSettingsReader::Read(const std::string& text, const SettingsModel& model,
                              SettingsEdit& edit)
{
    // The parser keeps the last of two members of one name; a file that repeats a name is
    // refused, so that no edit is lost unseen. An array keeps one element more than any
    // setting takes, so that a huge one costs no memory (and is refused all the same).
    struct Open
    {
        std::set<std::string> names; // of an object
        size_t elements = 0;         // of an array
        bool array = false;
    };
    // One entry for each object or array not yet closed, the innermost last.
    std::vector<Open> open;
    std::string repeated;
    const Json::parser_callback_t callback =
        [&open, &repeated](int, Json::parse_event_t event, Json& parsed)
    {
        switch (event)
        {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // Returning false for a start event would make the parser drop the whole container, so
            // it is kept here and counted when it ends.
            open.emplace_back();
            open.back().array = event == Json::parse_event_t::array_start;
            return true;
        case Json::parse_event_t::key:
            // The set belongs to the innermost object, so the same name in two different objects
            // is no repeat. Only the first repeat is remembered.
            if (!open.empty() && !open.back().names.insert(parsed.get<std::string>()).second &&
                repeated.empty())
            {
                repeated = parsed.get<std::string>();
            }
            return true;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!open.empty())
            {
                // The finished container is removed before the count below, so that it counts as
                // an element of its parent and not of itself.
                open.pop_back();
            }
            break;
        case Json::parse_event_t::value:
            break;
        }
        // A value is complete: an element of the array that holds it, if one does.
        return open.empty() || !open.back().array ||
               ++open.back().elements <= SettingValue::MaxItems + 1;
    };
    Json document;
    try
    {
        document = Json::parse(text, callback);
    }
    catch (const Json::parse_error& error)
    {
        unsigned line = 0;
        unsigned column = 0;
        // The parser's position counts from 1 and includes the byte it stumbled on, so byte 1 is
        // offset 0. A position of 0 is kept as it is, since lowering it would wrap around.
        Position(text, error.byte == 0 ? 0 : error.byte - 1, &line, &column);
        std::string what = error.what();
        const size_t detail = what.find("syntax error ");
        // Cuts the library's own prefix with its error code and position, as the refusal carries
        // the line and column itself. A message without the phrase is used whole.
        what = detail == std::string::npos ? what : what.substr(detail);
        edit.Refuse("the file is not valid JSON here: " + what + ".", line, column);
        return;
    }
    if (!repeated.empty())
    {
        edit.Refuse("the name " + Shown(repeated) +
                    " stands twice in one object; keep one of them.");
        return;
    }
    if (!document.is_object())
    {
        edit.Refuse("the file holds " + ValueOf(document).Described() +
                    ", but a configuration is an object of names and values.");
        return;
    }
    ReadObject(document, model, model.Root(), edit);
}

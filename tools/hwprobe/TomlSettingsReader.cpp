/*
 * Turns TOML text into proposals and refusals on an edit, with toml++ doing the parsing. The text
 * is first scanned for stray characters beyond ASCII, then parsed whole, and only then are its
 * tables walked alongside the model's sections, so a syntax error yields one refusal and no
 * proposal. An unknown or misplaced key is refused and the walk goes on, so one read can report
 * several. A single value goes through the same scan, parse and conversion, but its failure is
 * just false.
 */
#include "tools/hwprobe/TomlSettingsReader.h"

#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"
#include "tools/hwprobe/ShownText.h"
#include "tools/hwprobe/TomlBareCharacters.h"

#include <toml++/toml.h>

namespace
{

SettingValue At(SettingValue value, const toml::source_region& where)
{
    value.line = where.begin.line;
    value.column = where.begin.column;
    return value;
}

SettingValue ValueOf(const toml::node& node)
{
    switch (node.type())
    {
    case toml::node_type::boolean:
        return At(SettingValue::Bool(node.as_boolean()->get()), node.source());
    case toml::node_type::integer:
        return At(SettingValue::Integer(node.as_integer()->get()), node.source());
    case toml::node_type::floating_point:
        return At(SettingValue::Float(node.as_floating_point()->get()), node.source());
    case toml::node_type::string:
        return At(SettingValue::Text(std::string(node.as_string()->get())), node.source());
    case toml::node_type::array:
    {
        // No setting takes more than a 4x4 matrix's rows: a longer array is only described.
        if (node.as_array()->size() > SettingValue::MaxItems)
        {
            return At(SettingValue::Other("an array of " + std::to_string(node.as_array()->size()) +
                                          " values"),
                      node.source());
        }
        std::vector<SettingValue> items;
        for (const toml::node& item : *node.as_array())
        {
            // Rows convert recursively: [[1, 2], [3, 4]] becomes an array of two arrays, and the
            // length limit applies again at each level.
            items.push_back(ValueOf(item));
        }
        return At(SettingValue::Array(items), node.source());
    }
    case toml::node_type::table:
        return At(SettingValue::Other("a table"), node.source());
    default:
        return At(SettingValue::Other("a date or a time"), node.source());
    }
}

void ReadTable(const toml::table& table, const SettingsModel& model, const SettingsSection& section,
               SettingsEdit& edit)
{
    // toml++ keeps a table sorted by key, so proposals and refusals arrive in key order, not in
    // file order.
    for (const auto& [key, node] : table)
    {
        const std::string name(key.str());
        // Refusals below point at the key, while a proposed value carries its own position.
        const toml::source_position where = key.source().begin;
        if (const Setting* setting = model.FindSetting(section, name))
        {
            // A table under a setting's key is proposed too, in the described form ValueOf gives
            // it, so judging it is left to Propose.
            edit.Propose(*setting, ValueOf(node));
        }
        else if (const SettingsSection* nested = model.FindSection(section, name))
        {
            if (const toml::table* child = node.as_table())
            {
                ReadTable(*child, model, *nested, edit);
            }
            else
            {
                edit.Refuse(Shown(nested->path) + " is " + ValueOf(node).Described() +
                                ", but it is a table of settings; write them below [" +
                                nested->path + "].",
                            where.line, where.column);
            }
        }
        else
        {
            edit.Refuse(model.Unknown(section, name), where.line, where.column);
        }
    }
}

} // namespace

void TomlSettingsReader::Read(const std::string& text, const SettingsModel& model,
                              SettingsEdit& edit)
{
    unsigned line = 0;
    unsigned column = 0;
    if (FindNonAsciiOutsideQuotes(text, &line, &column))
    {
        edit.Refuse("the file is not valid TOML here: a character beyond ASCII stands outside "
                    "quotes and comments.",
                    line, column);
        return;
    }
    toml::table document;
    try
    {
        document = toml::parse(text);
    }
    catch (const toml::parse_error& error)
    {
        const toml::source_position where = error.source().begin;
        edit.Refuse("the file is not valid TOML here: " + std::string(error.description()) + ".",
                    where.line, where.column);
        return;
    }
    ReadTable(document, model, model.Root(), edit);
}

bool TomlSettingsReader::ParseValue(const std::string& text, SettingValue* value)
{
    const std::string line = "value = " + text;
    unsigned where = 0;
    // The position is thrown away here, so one variable serves as both line and column.
    if (FindNonAsciiOutsideQuotes(line, &where, &where))
    {
        return false;
    }
    try
    {
        const toml::table document = toml::parse(line);
        *value = ValueOf(*document.get("value"));
        // The position is that of the line built above, where the value starts at column 9 at the
        // earliest, so zero replaces it.
        value->line = 0;
        value->column = 0;
        return true;
    }
    catch (const toml::parse_error&)
    {
        return false;
    }
}

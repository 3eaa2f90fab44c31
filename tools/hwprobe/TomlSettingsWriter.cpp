/*
 * Builds the TOML text in one string by walking the model's sections depth first. One stack of
 * keys is shared by the recursion: each nested section has its key pushed, is written and has it
 * popped, so the stack spells the current header. A section collects its lines before writing
 * them, because the comment column depends on its longest line with choices. Settings precede
 * nested sections, since in TOML a key belongs to the last header above it.
 */
#include "tools/hwprobe/TomlSettingsWriter.h"

#include "tools/hwprobe/JsonString.h"
#include "tools/hwprobe/SettingsModel.h"

#include <algorithm>
#include <vector>

namespace
{

// A TOML basic string: JSON's escapes are TOML's, but TOML also escapes the control character
// DEL, which JSON lets pass.
std::string Quoted(const std::string& text)
{
    std::string json;
    AppendJsonString(json, text.data(), text.size());
    std::string quoted;
    for (char c : json)
    {
        quoted += c == '\x7f' ? std::string("\\u007F") : std::string(1, c);
    }
    return quoted;
}

std::string Key(const std::string& key)
{
    return SettingsModel::IsBareKey(key) ? key : Quoted(key);
}

std::string ValueText(const SettingValue& value)
{
    switch (value.kind)
    {
    case SettingValue::Kind::Bool:
        return value.flag ? "true" : "false";
    case SettingValue::Kind::Integer:
        return std::to_string(value.integer);
    case SettingValue::Kind::Float:
        // Narrowing first keeps the text at float precision: 0.1f held as a double is about
        // 0.10000000149, whose extra digits come only from the widening.
        return SettingValue::FloatText(static_cast<float>(value.real));
    case SettingValue::Kind::Array:
    {
        std::string text = "[";
        for (size_t i = 0; i < value.items.size(); ++i)
        {
            text += (i == 0 ? "" : ", ") + ValueText(value.items[i]);
        }
        return text + "]";
    }
    default:
        return Quoted(value.text);
    }
}

// The dotted path of a table header, each key quoted where it must be.
std::string Header(const std::vector<std::string>& keys)
{
    std::string header;
    for (const std::string& key : keys)
    {
        header += (header.empty() ? "" : ".") + Key(key);
    }
    return header;
}

void WriteSection(std::string& out, const SettingsModel& model, const SettingsSection& section,
                  std::vector<std::string>& keys)
{
    // The top list has no keys and so gets no header, which works only while its settings come out
    // before any table.
    if (!keys.empty())
    {
        out += "\n[" + Header(keys) + "]\n";
    }
    std::vector<std::string> lines;
    std::vector<std::string> comments;
    size_t width = 0;
    for (const Setting& setting : section.settings)
    {
        lines.push_back(Key(setting.key) + " = " + ValueText(model.Value(setting)));
        const std::vector<std::string> choices = model.Choices(setting);
        std::string comment;
        for (const std::string& choice : choices)
        {
            comment += (comment.empty() ? "# " : ", ") + choice;
        }
        // A comment may hold no control character but the tab: a choice with one is shown with
        // a blank in its place (its value above is exact).
        std::replace_if(
            comment.begin(), comment.end(),
            [](char c)
            {
                const auto byte = static_cast<unsigned char>(c);
                return (byte < 0x20 && byte != '\t') || byte == 0x7f;
            },
            ' ');
        comments.push_back(comment);
        if (!choices.empty())
        {
            // Lines without choices don't count, so a long text among them can't push the comments
            // to the right.
            width = std::max(width, lines.back().size());
        }
    }
    for (size_t i = 0; i < lines.size(); ++i)
    {
        out += lines[i];
        if (!comments[i].empty())
        {
            // The gap is at least three blanks and the unsigned subtraction can't wrap: a comment
            // exists only where choices do, and those lines all went into width. With two such
            // lines of 12 and 9 characters, width is 12 and the gaps are 3 and 6.
            out += std::string(width + 3 - lines[i].size(), ' ') + comments[i];
        }
        out += "\n";
    }
    for (const SettingsSection& nested : section.sections)
    {
        keys.push_back(nested.key);
        WriteSection(out, model, nested, keys);
        keys.pop_back();
    }
}

} // namespace

std::string TomlSettingsWriter::Write(const SettingsModel& model, const std::string& version)
{
    std::string out = "# hwprobe " + version + " configuration\n";
    std::vector<std::string> keys;
    WriteSection(out, model, model.Root(), keys);
    return out;
}

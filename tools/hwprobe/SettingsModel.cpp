/*
 * Presents a ParameterList as a tree of sections and settings with unique keys, and turns
 * parameter values into SettingValue and text. The constructor walks the list once through Build,
 * which fixes keys, paths and order; values and choices are not kept but read from the parameter
 * at each call. Find takes a written path apart and descends from the root, and Join writes paths
 * in the form Find reads, so a path from a message can be typed back. The tree points into the
 * list, which must outlive the model, and lists added to it later do not appear.
 */
#include "tools/hwprobe/SettingsModel.h"

#include "parameters/DynamicListParameter.h"
#include "parameters/EnumParameter.h"
#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"
#include "tools/hwprobe/ClosestName.h"
#include "tools/hwprobe/ShownText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

namespace
{

// `name` made unique among `taken` by the first free suffix "#2", "#3"...; then taken too.
std::string Unique(const std::string& name, std::set<std::string>& taken)
{
    std::string unique = name;
    // The loop also steps over names that merely look like a suffix: "A", "A", "A#2" become "A",
    // "A#2", "A#2#2". The result depends on the order in which the names come.
    for (unsigned n = 2; taken.count(unique) != 0; ++n)
    {
        unique = name + "#" + std::to_string(n);
    }
    taken.insert(unique);
    return unique;
}

// Position i here is entry i of the parameter, and the index stored in the parameter relies on
// that. Repeated texts are therefore renamed and not dropped: two entries "High" become "High" and
// "High#2", and both can be chosen.
std::vector<std::string> UniqueTexts(const DoubleZeroString& texts)
{
    std::set<std::string> taken;
    std::vector<std::string> names;
    for (unsigned i = 0; i < texts.GetCount(); ++i)
    {
        names.push_back(Unique(std::string(texts.Get(i), texts.Length(i)), taken));
    }
    return names;
}

} // namespace

// The number of rows, which is also the length of each. 0 means that the type is no matrix, and
// callers use it as that test.
unsigned SettingsModel::MatrixOrder(ParameterType type)
{
    switch (type)
    {
    case ParameterType::Matrix22:
        return 2;
    case ParameterType::Matrix33:
        return 3;
    case ParameterType::Matrix44:
        return 4;
    default:
        return 0;
    }
}

// 0 for everything that is no vector, matrices included; see MatrixOrder for those.
unsigned SettingsModel::VectorSize(ParameterType type)
{
    switch (type)
    {
    case ParameterType::Vector2:
        return 2;
    case ParameterType::Vector3:
        return 3;
    case ParameterType::Vector4:
        return 4;
    default:
        return 0;
    }
}

namespace
{

// The floats of a vector or matrix parameter, in storage order.
template <class T> std::vector<float> Got(Parameter* parameter, void (Parameter::*get)(T*))
{
    // The getter passed in decides T, and T's own array decides how many floats come back: 3 for a
    // Vector3, 9 for a Matrix33.
    T value{};
    (parameter->*get)(&value);
    return std::vector<float>(std::begin(value.values), std::end(value.values));
}

std::vector<float> Floats(Parameter* parameter)
{
    switch (parameter->GetType())
    {
    case ParameterType::Vector2:
        return Got(parameter, &Parameter::GetVector2);
    case ParameterType::Vector3:
        return Got(parameter, &Parameter::GetVector3);
    case ParameterType::Vector4:
        return Got(parameter, &Parameter::GetVector4);
    case ParameterType::Matrix22:
        return Got(parameter, &Parameter::GetMatrix22);
    case ParameterType::Matrix33:
        return Got(parameter, &Parameter::GetMatrix33);
    case ParameterType::Matrix44:
        return Got(parameter, &Parameter::GetMatrix44);
    default:
        return std::vector<float>();
    }
}

} // namespace

std::string SettingsModel::Listed(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
    {
        joined += (joined.empty() ? "" : ", ") + Shown(name);
    }
    // The word stands where a message would otherwise end after its colon, as for a dynamic list
    // that offers nothing.
    return joined.empty() ? "none" : joined;
}

SettingsModel::SettingsModel(ParameterList* list)
{
    Build(list, root);
}

// Calls itself for each nested list. `section` must have its path set beforehand, since the paths
// of everything inside begin with it.
void SettingsModel::Build(ParameterList* list, SettingsSection& section)
{
    section.list = list;
    // Settings and nested lists of one section draw on the same set, so a key never names both.
    // Each section has its own set, and equal keys in different sections are told apart by their
    // paths.
    std::set<std::string> taken;
    for (unsigned i = 0; i < list->GetCount(); ++i)
    {
        Parameter* parameter = list->GetAt(i);
        if (parameter == nullptr)
        {
            continue;
        }
        ParameterList* nested = nullptr;
        if (parameter->GetType() == ParameterType::SubList)
        {
            parameter->GetList(&nested);
            if (nested == nullptr)
            {
                // Leaves before Unique is called, so a list that is passed over uses up no name
                // and causes no suffix.
                continue; // holds nothing to show or set
            }
            const vek::BasicString& name = nested->GetName();
            SettingsSection child;
            child.key = Unique(std::string(name.data(), name.size()), taken);
            child.path = Join(section.path, child.key);
            // The child is filled before it is moved into its parent, and its path must already be
            // there for the settings within.
            Build(nested, child);
            section.sections.push_back(std::move(child));
            continue;
        }
        Setting setting;
        setting.key = Unique(parameter->GetName(), taken);
        setting.path = Join(section.path, setting.key);
        setting.parameter = parameter;
        // The counter belongs to the model and runs on through nested lists: A, a list holding B,
        // then C get 0, 1 and 2, although A and C stand together in `settings` and B in a section.
        // SettingsEdit sorts its changes by this number.
        setting.order = settings++;
        section.settings.push_back(std::move(setting));
    }
}

std::vector<std::string> SettingsModel::Choices(const Setting& setting) const
{
    DoubleZeroString texts;
    switch (setting.parameter->GetType())
    {
    case ParameterType::Enum:
        // The type tag just tested is what permits this cast to the class that has the entries,
        // and the same holds for the dynamic list below.
        static_cast<EnumParameter*>(setting.parameter)->GetEntries(texts);
        break;
    case ParameterType::DynamicList:
        static_cast<DynamicListParameter*>(setting.parameter)->GetChoices(texts);
        break;
    default:
        return std::vector<std::string>();
    }
    return UniqueTexts(texts);
}

// Gives the form that SettingsEdit::Check produces too, so the two can be compared directly: reals
// as Float, colours in capitals, matrices as arrays of rows.
SettingValue SettingsModel::Value(const Setting& setting) const
{
    Parameter* parameter = setting.parameter;
    const ParameterType type = parameter->GetType();
    switch (type)
    {
    case ParameterType::Int:
    {
        int value = 0;
        parameter->GetInt(&value);
        return SettingValue::Integer(value);
    }
    case ParameterType::Float:
    {
        float value = 0;
        parameter->GetFloat(&value);
        return SettingValue::Float(value);
    }
    case ParameterType::Bool:
    {
        bool value = false;
        parameter->GetBool(&value);
        return SettingValue::Bool(value);
    }
    case ParameterType::String:
    case ParameterType::ExtendedString:
    {
        vek::BasicString value;
        parameter->GetString(value);
        return SettingValue::Text(std::string(value.data(), value.size()));
    }
    case ParameterType::Enum:
    case ParameterType::DynamicList:
    {
        int index = 0;
        parameter->GetInt(&index);
        const std::vector<std::string> choices = Choices(setting);
        // An index without an entry, negative or past the end, is given as a number so that it is
        // still shown and exported. With 3 choices, 2 gives a text and 3 gives the integer 3.
        if (index >= 0 && static_cast<size_t>(index) < choices.size())
        {
            return SettingValue::Text(choices[index]);
        }
        return SettingValue::Integer(index);
    }
    case ParameterType::RGBColor:
    {
        RGBColorValue colour{0, 0, 0};
        parameter->GetRGBColor(&colour);
        // Exactly enough: the sign, six digits and the closing zero.
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
        return SettingValue::Text(text);
    }
    default:
        break;
    }
    const std::vector<float> floats = Floats(parameter);
    const unsigned order = MatrixOrder(type);
    std::vector<SettingValue> items;
    for (size_t i = 0; i < floats.size(); ++i)
    {
        // A new row starts at each multiple of `order`: for a Matrix22 at 0 and 2, giving [[f0,
        // f1], [f2, f3]]. A vector has order 0, and the first test keeps it from being used as a
        // divisor.
        if (order != 0 && i % order == 0)
        {
            items.push_back(SettingValue::Array({}));
        }
        (order != 0 ? items.back().items : items).push_back(SettingValue::Float(floats[i]));
    }
    return SettingValue::Array(items);
}

std::string SettingsModel::ValueText(const Setting& setting) const
{
    const SettingValue value = Value(setting);
    // A text goes through Shown, since Described would put it in quotes. The result is for
    // reading, in change lines and in config get.
    return value.kind == SettingValue::Kind::Text ? Shown(value.text) : value.Described();
}

const Setting* SettingsModel::FindSetting(const SettingsSection& section,
                                          const std::string& key) const
{
    for (const Setting& setting : section.settings)
    {
        if (setting.key == key)
        {
            // Points into the model's own vector, so it is good for as long as the model is.
            return &setting;
        }
    }
    return nullptr;
}

const SettingsSection* SettingsModel::FindSection(const SettingsSection& section,
                                                  const std::string& key) const
{
    for (const SettingsSection& nested : section.sections)
    {
        if (nested.key == key)
        {
            return &nested;
        }
    }
    return nullptr;
}

std::string SettingsModel::Unknown(const SettingsSection& section, const std::string& key) const
{
    // Lists are offered beside settings, because the unknown key may be a middle part of a path
    // that should have named a list.
    std::vector<std::string> keys;
    for (const Setting& setting : section.settings)
    {
        keys.push_back(setting.key);
    }
    for (const SettingsSection& nested : section.sections)
    {
        keys.push_back(nested.key);
    }
    // Key and suggestion are written with Join, in full and with quotes where needed, so that the
    // suggested path can be used as it stands.
    std::string sentence = "there is no setting " + Shown(Join(section.path, key));
    const std::string closest = ClosestName::Find(key, keys);
    if (!closest.empty())
    {
        return sentence + "; did you mean " + Shown(Join(section.path, closest)) + "?";
    }
    if (keys.empty())
    {
        return sentence + (section.path.empty() ? "; the configuration is empty."
                                                : "; " + section.path + " holds no settings.");
    }
    return sentence + "; " + (section.path.empty() ? "the configuration" : Shown(section.path)) +
           " has " + Listed(keys) + ".";
}

const Setting* SettingsModel::Find(const std::string& path, std::string* refusal) const
{
    // Split at the points outside double quotes; a quoted key may hold \" and \\.
    std::vector<std::string> keys(1);
    // Quotes only switch the state and are not kept: a."b.c".d gives the keys a, b.c and d. A
    // backslash escapes only within quotes and is an ordinary character elsewhere.
    bool quoted = false;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const char c = path[i];
        if (quoted && c == '\\' && i + 1 < path.size())
        {
            keys.back() += path[++i];
        }
        else if (c == '"')
        {
            quoted = !quoted;
        }
        else if (c == '.' && !quoted)
        {
            // Each point opens a new key, even an empty one. The vector starts with one key, so
            // back() is valid from the first character on.
            keys.emplace_back();
        }
        else
        {
            keys.back() += c;
        }
    }
    const SettingsSection* section = &root;
    // Stops short of the last key, which is looked up as a setting below. A failure names the
    // first part that is unknown, with the keys of the section reached so far.
    for (size_t i = 0; i + 1 < keys.size(); ++i)
    {
        const SettingsSection* nested = FindSection(*section, keys[i]);
        if (nested == nullptr)
        {
            *refusal = Unknown(*section, keys[i]);
            return nullptr;
        }
        section = nested;
    }
    const Setting* setting = FindSetting(*section, keys.back());
    if (setting == nullptr)
    {
        // A path that ends at a list gets a different answer from an unknown one: an example made
        // from the list's first setting, or "..." when it has none of its own.
        const SettingsSection* nested = FindSection(*section, keys.back());
        *refusal = nested != nullptr
                       ? Shown(nested->path) +
                             " is a list of settings; name one of "
                             "them, as " +
                             Shown(Join(nested->path, nested->settings.empty()
                                                          ? std::string("...")
                                                          : nested->settings[0].key)) +
                             "."
                       : Unknown(*section, keys.back());
    }
    return setting;
}

// These are the characters TOML allows in a key without quotes. The ranges are spelled out so that
// the locale has no say; an empty key is not bare.
bool SettingsModel::IsBareKey(const std::string& key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(),
                                       [](char c)
                                       {
                                           return (c >= 'A' && c <= 'Z') ||
                                                  (c >= 'a' && c <= 'z') ||
                                                  (c >= '0' && c <= '9') || c == '_' || c == '-';
                                       });
}

std::string SettingsModel::Join(const std::string& parent, const std::string& key)
{
    std::string written = key;
    if (!IsBareKey(key))
    {
        // Quotes and backslashes get a backslash before them, which Find takes off again. The key
        // a.b under Video is written Video."a.b"; without the quotes it would be read as two keys.
        written = "\"";
        for (char c : key)
        {
            written += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        }
        written += "\"";
    }
    return parent.empty() ? written : parent + "." + written;
}

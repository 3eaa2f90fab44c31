/*
 * Reads a saved configuration without writing to the model's own parameters, then offers the
 * values found to an edit. Build makes a list for each section and a Mirror for each setting;
 * Propose lets RegConfigReader fill them while a ChangeRecorder notes which were set, turns those
 * into SettingValues, lets the sieve drop some and proposes the rest. Mirrors point into the
 * model, and the lists are given the addresses of the mirrors' variables, so the model must
 * outlive the reading and neither container may move its elements.
 */
#include "tools/hwprobe/SavedSettings.h"

#include "parameters/DynamicListParameter.h"
#include "parameters/ParameterList.h"
#include "parameters/RegConfigReader.h"
#include "results/DoubleZeroString.h"
#include "tools/hwprobe/ChangeRecorder.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"

#include <cstdlib>
#include <vector>

namespace
{

// A vector's registry text, "%.3f" components joined by ", ", as an array of reals; as the text
// itself when it is no such list.
SettingValue VectorFromText(const std::string& text)
{
    std::vector<SettingValue> items;
    const char* at = text.c_str();
    while (*at != '\0')
    {
        char* end = nullptr;
        // strtod skips the blank after a comma, so "1.000, 2.500" gives 1 and 2.5. An empty text
        // never gets here and becomes an empty array.
        const double number = std::strtod(at, &end);
        // Nothing could be read at this place: the numbers found so far are dropped and the whole
        // text is passed on.
        if (end == at)
        {
            return SettingValue::Text(text);
        }
        items.push_back(SettingValue::Float(number));
        at = end;
        if (*at == ',')
        {
            ++at;
        }
    }
    return SettingValue::Array(items);
}

} // namespace

// A mirror of one setting: a parameter of the type RegConfigReader reads back, and its variable.
struct SavedSettings::Mirror
{
    const Setting* setting = nullptr;
    Parameter* parameter = nullptr;
    int integer = 0;
    float real = 0;
    bool flag = false;
    vek::BasicString text;
    DoubleZeroString choices;
};

// Defined here, as is the destructor, because Mirror is only declared in the header and the deque
// of mirrors needs its full type.
SavedSettings::SavedSettings() = default;

SavedSettings::~SavedSettings() = default;

void SavedSettings::Read(HKEY root, const std::string& subKey, const SettingsModel& model,
                         SettingsEdit& edit, const Sieve& sieve)
{
    Propose([&](ParameterList* list)
            { Detection::RegConfigReader().ReadConfig(root, subKey.c_str(), list); },
            model, edit, {}, sieve);
}

void SavedSettings::Read(const Detection::RegConfigSource& root, const std::string& subKey,
                         const SettingsModel& model, SettingsEdit& edit,
                         std::function<unsigned()> taken)
{
    Propose([&](ParameterList* list)
            { Detection::RegConfigReader().ReadConfig(root, subKey.c_str(), list); },
            model, edit, std::move(taken), {});
}

void SavedSettings::Propose(const std::function<void(ParameterList*)>& read,
                            const SettingsModel& model, SettingsEdit& edit,
                            std::function<unsigned()> taken, const Sieve& sieve)
{
    // Added before Build runs, ahead of the nested lists, because the reading below starts from
    // the front.
    lists.emplace_back();
    Build(model.Root(), lists.back());
    ChangeRecorder recorder(std::move(taken));
    // The recorder must watch while the reading happens: afterwards a saved 0 cannot be told from
    // a mirror still at its initial 0. It is a local object, so it is taken off the lists again
    // before it goes.
    lists.front().AddObserverToAll(&recorder);
    read(&lists.front());
    lists.front().RemoveObserverFromAll(&recorder);
    std::vector<SavedValue> found;
    for (const Mirror& mirror : mirrors)
    {
        const ParameterType type = mirror.setting->parameter->GetType();
        if (!recorder.Changed(mirror.parameter))
        {
            continue;
        }
        const std::string text(mirror.text.data(), mirror.text.size());
        SettingValue value;
        switch (type)
        {
        case ParameterType::Int:
            value = SettingValue::Integer(mirror.integer);
            break;
        case ParameterType::Float:
            value = SettingValue::Float(mirror.real);
            break;
        case ParameterType::Bool:
            value = SettingValue::Bool(mirror.flag);
            break;
        case ParameterType::DynamicList:
            // The index has a meaning only within the mirror's own choices, so the chosen text is
            // proposed in its place. With 3 choices, index 1 gives the second text, while 3 or -1
            // matches none and is passed on as the bare number.
            value = mirror.integer >= 0 &&
                            static_cast<unsigned>(mirror.integer) < mirror.choices.GetCount()
                        ? SettingValue::Text(std::string(mirror.choices.Get(mirror.integer),
                                                         mirror.choices.Length(mirror.integer)))
                        : SettingValue::Integer(mirror.integer);
            break;
        case ParameterType::RGBColor:
        case ParameterType::Matrix22:
        case ParameterType::Matrix33:
        case ParameterType::Matrix44:
            continue; // their registry text holds no value
        case ParameterType::Vector2:
        case ParameterType::Vector3:
        case ParameterType::Vector4:
            value = VectorFromText(text);
            break;
        default:
            value = SettingValue::Text(text);
            break;
        }
        value.line = recorder.Line(mirror.parameter);
        value.column = value.line != 0 ? 1 : 0;
        found.push_back({mirror.setting, value});
    }
    // An empty std::function tests false, so without a sieve all found values go on. A sieve sees
    // them together, before the first one is proposed.
    if (sieve)
    {
        sieve(found);
    }
    for (const SavedValue& saved : found)
    {
        edit.Propose(*saved.setting, saved.value);
    }
}

void SavedSettings::Build(const SettingsSection& section, ParameterList& list)
{
    list.SetName(section.list->GetName());
    for (const Setting& setting : section.settings)
    {
        // A deque leaves its elements in place when it grows at the end. In a vector, the
        // addresses of the mirror's variables handed out below would go stale with the next
        // settings.
        mirrors.emplace_back();
        Mirror& mirror = mirrors.back();
        mirror.setting = &setting;
        const vek::BasicString name = setting.parameter->GetName();
        switch (setting.parameter->GetType())
        {
        case ParameterType::Int:
            list.AddInt(name, "", &mirror.integer, nullptr, false);
            break;
        case ParameterType::Float:
            list.AddFloat(name, "", &mirror.real, nullptr, false);
            break;
        case ParameterType::Bool:
            list.AddBool(name, "", &mirror.flag, nullptr, false);
            break;
        case ParameterType::DynamicList:
            list.AddDynamicList(0, name, name, "", &mirror.choices, &mirror.integer, nullptr, false,
                                true);
            break;
        default:
            // Every other type is saved as its text, which a string reads back.
            list.AddString(name, "", &mirror.text, nullptr, false);
            break;
        }
        // The parameter just added is the last in the list, so each case above must add exactly
        // one.
        mirror.parameter = list.GetAt(list.GetCount() - 1);
    }
    for (const SettingsSection& nested : section.sections)
    {
        // Its own lists are added after it: take it before they are.
        lists.emplace_back();
        ParameterList& mirror = lists.back();
        Build(nested, mirror);
        list.AddSubList(0, &mirror, nullptr, false, true);
    }
}

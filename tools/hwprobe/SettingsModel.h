#pragma once

#include "parameters/ParameterType.h"
#include "tools/hwprobe/SettingValue.h"

#include <string>
#include <vector>

class Parameter;
class ParameterList;

// One parameter as a person names it: its key within its list and its dotted path from the top.
struct Setting
{
    std::string key;
    std::string path;
    Parameter* parameter = nullptr;
    // Its place among all settings in list order, nested lists walked where they stand.
    unsigned order = 0;
};

// One list: its key within the list that holds it (empty for the top), its settings and its
// nested lists, each in list order.
struct SettingsSection
{
    std::string key;
    std::string path;
    ParameterList* list = nullptr;
    std::vector<Setting> settings;
    std::vector<SettingsSection> sections;
};

// A parameter list as names and values: every list a section named after the list, every
// parameter a setting named after the parameter, every value in its own words. A value's
// words by type: an integer, a real, a boolean, a text; an enum its entry's text and a dynamic
// list its chosen text; a colour "#RRGGBB"; a vector an array of reals; a matrix an array of
// rows, each an array of reals, in the storage order of the variable.
//
// Names are unambiguous within their list: a key that an earlier parameter or nested list of the
// same list already has is followed by "#2", "#3"... (the first number that makes it unique),
// and so is a repeated entry of an enum or a dynamic list. The model builds the same names from
// the same list, so a file that it wrote reads back to the same parameters and entries.
class SettingsModel
{
public:
    explicit SettingsModel(ParameterList* list);

    const SettingsSection& Root() const { return root; }

    // The setting's value in its own words. An enum or dynamic list whose index names no entry
    // is its index, as an integer.
    SettingValue Value(const Setting& setting) const;
    // The same as a person reads it in a change or from config get: texts as they are (control
    // characters escaped), reals in their shortest exact form, arrays in brackets.
    std::string ValueText(const Setting& setting) const;
    // The names an enum's entries or a dynamic list's choices have here, in order; empty for
    // the other types.
    std::vector<std::string> Choices(const Setting& setting) const;

    // The setting or nested section with `key` in `section`; null when there is none.
    const Setting* FindSetting(const SettingsSection& section, const std::string& key) const;
    const SettingsSection* FindSection(const SettingsSection& section,
                                       const std::string& key) const;
    // The sentence that says `key` names nothing in `section`: the closest name there, or the
    // names it has.
    std::string Unknown(const SettingsSection& section, const std::string& key) const;

    // The setting at a dotted path as a person writes it on the command line (Video.Quality; a
    // key with a point or a blank in double quotes, Video."Frame rate"). Null, with the
    // sentence that says why in `refusal`, when the path names no setting.
    const Setting* Find(const std::string& path, std::string* refusal) const;

    // `key` below `parent` in a dotted path: quoted where it is not a bare key.
    static std::string Join(const std::string& parent, const std::string& key);
    // True when a TOML file may write `key` without quotes: letters, digits, '_' and '-'.
    static bool IsBareKey(const std::string& key);

    // The numbers of a vector type, the rows of a matrix type; 0 for the other types.
    static unsigned VectorSize(ParameterType type);
    static unsigned MatrixOrder(ParameterType type);
    // Names joined by ", " for a sentence, control characters escaped; "none" for no name.
    static std::string Listed(const std::vector<std::string>& names);

private:
    void Build(ParameterList* list, SettingsSection& section);

    SettingsSection root;
    unsigned settings = 0;
};

#pragma once

#include "tools/hwprobe/SettingsModel.h"

#include <string>
#include <vector>

// A set of changes to a configuration, checked one by one as they are proposed and applied all
// together, or not at all when any was refused. A value equal to the one the setting has is no
// change and is not checked: a file that config export wrote always reads back.
class SettingsEdit
{
public:
    // `source` names where the values come from (a file, a registry key) in every refusal;
    // empty for the command line.
    SettingsEdit(const SettingsModel& model, std::string source);

    // Checks `value` for `setting` and keeps it, or keeps the sentence that says why it cannot
    // be: what was found and what the setting takes.
    void Propose(const Setting& setting, const SettingValue& value);
    // Keeps a refusal found by a reader (an unknown name), at the line and column given.
    void Refuse(const std::string& sentence, unsigned line = 0, unsigned column = 0);

    // Every refusal, each a full sentence that begins with where it was: in the order of their
    // lines and columns, those without a place in the order found.
    std::vector<std::string> Refusals() const;

    // Applies every change through the parameters' own setters, unless any was refused (then
    // nothing), and returns them in list order as "path: old -> new".
    std::vector<std::string> Apply();
    // Applies the changes that were not refused, whatever else was: the values saved earlier
    // that still hold.
    std::vector<std::string> ApplyAccepted();

private:
    struct Change
    {
        const Setting* setting;
        SettingValue value; // in the setting's own words, as SettingsModel::Value gives them
    };

    // `value` in the setting's own words, or the sentence that refuses it.
    std::string Check(const Setting& setting, const SettingValue& value,
                      SettingValue* accepted) const;
    static void Store(const Setting& setting, const SettingValue& value,
                      const std::vector<std::string>& choices);

    const SettingsModel& model;
    std::string source;
    std::vector<Change> changes;
    struct Refusal
    {
        unsigned line;
        unsigned column;
        std::string sentence;
    };
    std::vector<Refusal> refusals;
};

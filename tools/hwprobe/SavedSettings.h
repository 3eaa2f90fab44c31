#pragma once

#include "platform/Registry.h"

#include <deque>
#include <memory>
#include <string>

class ParameterList;
class SettingsEdit;
class SettingsModel;
struct SettingsSection;

// The configuration saved below a registry key, read through RegConfigReader into lists that
// mirror the model's (same names, same nesting), then proposed to an edit of the model value by
// value, so that each saved value is checked against what the fresh detection offers. What the
// registry layout keeps is read: integers, reals, booleans, texts, the chosen text of a dynamic
// list, an enum's entry text and a vector's components (written with three decimals). A colour
// and a matrix are saved as no value at all (an empty text, "2x2 Matrix"), so they are left as
// they are.
class SavedSettings
{
public:
    SavedSettings();
    ~SavedSettings();
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;

    // Reads what RegConfigWriter saved for `model`'s list below `subKey` of `root` and proposes
    // every value found to `edit`.
    void Read(HKEY root, const std::string& subKey, const SettingsModel& model, SettingsEdit& edit);

private:
    struct Mirror;
    void Build(const SettingsSection& section, ParameterList& list);

    std::deque<Mirror> mirrors;
    std::deque<ParameterList> lists;
};

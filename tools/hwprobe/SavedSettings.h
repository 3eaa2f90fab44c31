#pragma once

#include "platform/Registry.h"
#include "tools/hwprobe/SettingValue.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Detection
{
class RegConfigSource;
}

class ParameterList;
struct Setting;
class SettingsEdit;
class SettingsModel;
struct SettingsSection;

// A value read from a saved configuration for one setting, before it is proposed.
struct SavedValue
{
    const Setting* setting = nullptr;
    SettingValue value;
};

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
    // every value found to `edit`, but those `sieve` removes, when it is given.
    using Sieve = std::function<void(std::vector<SavedValue>&)>;
    void Read(HKEY root, const std::string& subKey, const SettingsModel& model, SettingsEdit& edit,
              const Sieve& sieve = {});
    // The same from keys kept elsewhere in the registry's layout (a .reg file). `taken` is told
    // of every value offered to a setting and says the line it came from, which the proposal
    // carries into its refusal.
    void Read(const Detection::RegConfigSource& root, const std::string& subKey,
              const SettingsModel& model, SettingsEdit& edit, std::function<unsigned()> taken);

private:
    struct Mirror;
    void Build(const SettingsSection& section, ParameterList& list);
    // Reads the mirrors with `read` and proposes every value it set that `sieve` leaves.
    void Propose(const std::function<void(ParameterList*)>& read, const SettingsModel& model,
                 SettingsEdit& edit, std::function<unsigned()> taken, const Sieve& sieve);

    std::deque<Mirror> mirrors;
    std::deque<ParameterList> lists;
};

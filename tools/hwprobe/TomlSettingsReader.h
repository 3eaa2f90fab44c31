#pragma once

#include "tools/hwprobe/SettingValue.h"

#include <string>

class SettingsEdit;
class SettingsModel;

// Reads a TOML configuration file into an edit of `model`: every key is looked up among the
// settings of its table, and every value proposed to the edit, which checks it. A text that is
// no TOML, an unknown key or table, and a value where a table belongs (or the reverse) are
// refused in the edit at their line and column. Keys and tables the file leaves out keep their
// values.
class TomlSettingsReader
{
public:
    static void Read(const std::string& text, const SettingsModel& model, SettingsEdit& edit);

    // One value as TOML writes it (false, 1.5, [1, 2, 3], "text"); false when `text` is none.
    static bool ParseValue(const std::string& text, SettingValue* value);
};

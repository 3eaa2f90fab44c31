#pragma once

#include <string>

class SettingsEdit;
class SettingsModel;

// Reads a REGEDIT4 file, as config export --format reg writes the key a configuration was saved
// at, into an edit of `model`: the first key of the file is taken for that key, whatever its
// name, and its keys and values are read as detect --load reads the registry (SavedSettings),
// each value proposed to the edit, which checks it. A file that is no such text, a value of a
// form or type that is not read, one that names no setting and a key that holds no list are
// refused in the edit at their line.
class RegSettingsReader
{
public:
    static void Read(const std::string& text, const SettingsModel& model, SettingsEdit& edit);
};

#pragma once

#include <string>

class SettingsModel;

// A configuration as the TOML file a person edits: a comment that names the file, the top
// list's settings, then each nested list as a table named after its path ([Video],
// [Video.Advanced]), each setting a key = value line. The entries of an enum and the choices of
// a dynamic list follow their value as a comment, aligned within the table. toml++ prints no
// comments, so the text is written here; toml++ reads it back.
class TomlSettingsWriter
{
public:
    // `version` is the command's, named in the first line.
    static std::string Write(const SettingsModel& model, const std::string& version);
};

#pragma once

#include <string>
#include <vector>

class ParameterList;

// hwprobe config export, import, set and get over the configuration a detection gathered (or
// the one saved at a key): names and values a person reads and writes. Each returns the exit
// status, 1 after sentences on standard error that say what was refused and why.

// The file formats of config export: toml (the default), json, and archive, the parameter
// list's own records for programs.
std::vector<std::string> SettingsFormats();

// `list` as a file in `format`, one of SettingsFormats(); `version` is named in a TOML file.
std::string SettingsText(ParameterList* list, const std::string& format,
                         const std::string& version);

int ExportSettings(ParameterList* list, const std::string& format, const std::string& output,
                   const std::string& version);

// Reads the file `path` in any of the formats, told by its content: an archive (a JSON object
// with "ParameterListHeader"), a .reg file (its first line REGEDIT4), a JSON configuration (any
// other JSON object) or a TOML one. A TOML, JSON or .reg file is checked whole before anything
// changes; then each change is printed as
// "path: old -> new" ("Nothing changed." when there is none) and, when `saveKey` is not empty,
// the configuration is saved there.
int ImportSettings(ParameterList* list, const std::string& path, const std::string& saveKey);

// Sets each "path=value" of `assignments` as import does with a file, then saves the
// configuration at `saveKey` when it is not empty. A text setting (a text, an enum, a dynamic
// list, a colour) takes the value as it is written; the others read it as TOML writes it.
int SetSettings(ParameterList* list, const std::vector<std::string>& assignments,
                const std::string& saveKey);

// Prints the value of each setting named in `paths`, one a line.
int GetSettings(ParameterList* list, const std::vector<std::string>& paths);

#pragma once

#include <string>
#include <vector>

class ParameterList;

// hwprobe config export and import in the archive's own format: the parameter list's records,
// for programs.

// The formats `config export --format` offers.
std::vector<std::string> ConfigurationFormats();

// `list` as the text of a configuration file in `format`, one of ConfigurationFormats(); any
// other throws std::invalid_argument.
std::string ConfigurationText(ParameterList* list, const std::string& format);

// Reads the configuration file `text` into `list` and returns one line for each parameter whose
// value it changed, in list order: "path: old -> new", the path being the names of the nested
// lists and of the parameter joined by '/', the texts the parameter's record before and after.
// The choices of a dynamic list that the file has a record for are replaced by the file's
// rather than added to; a list without a record keeps its own. A text the archive refuses
// throws ArchiveError; a malformed one changes nothing.
std::vector<std::string> ImportConfigurationText(ParameterList* list, const std::string& text);

// Reads the configuration file `path` into `text`; false after a message on standard error when
// it cannot be read. A file larger than 16 MiB is refused unread (a configuration file holds a
// few kilobytes), and so is a device or pipe that gives more.
bool ReadConfigurationFile(const std::string& path, std::string& text);

// The commands: each returns the exit status, 1 after a message on standard error when a file
// cannot be written or the archive refuses it. Export writes to `output`, or to standard output
// when it is empty; import reads the archive text `text` of the file `path` and prints the
// changes.
int ExportConfiguration(ParameterList* list, const std::string& format, const std::string& output);
int ImportConfiguration(ParameterList* list, const std::string& path, const std::string& text);

#pragma once

#include <string>

// Writes the whole `text` of a command to the file `path`, or to standard output when `path` is
// empty. False after a message on standard error naming the file and the reason when it cannot
// be written; a file written in part is removed again.
bool WriteOutput(const std::string& path, const std::string& text);

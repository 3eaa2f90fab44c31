#pragma once

#include <string>

class ParameterList;

// The registry side of the command. Each takes a key as the command's user wrote it (checked
// with RegistryKeyPath::Parse beforehand), says what went wrong on standard error and returns
// the command's exit code.

// Writes `list` below the key, as RegConfigWriter does.
int SaveConfig(const std::string& key, ParameterList* list);

// Reads the configuration saved below the key (as SaveConfig wrote it) over `list`: each saved
// value that the list still allows is applied, each other one is dropped with a sentence on
// standard error that says why. The video settings that hardware changed since the save decides
// are left as the detection chose them (HardwareChanges), said on standard error too.
int LoadConfig(const std::string& key, ParameterList* list);

// Prints the key and everything below it.
int ShowConfig(const std::string& key);

// Prints the key and everything below it as a REGEDIT4 file, to the file `output` unless it is
// empty. A name the file cannot hold is refused, and then nothing is written.
int ExportConfigAsReg(const std::string& key, const std::string& output);

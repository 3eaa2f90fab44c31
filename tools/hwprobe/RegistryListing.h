#pragma once

#include "tools/hwprobe/RegistryTree.h"

#include <string>

// The tree as `hwprobe config show` prints it: each key's full name on a line of its own, then
// one line per value, indented, with its name ("(default)" for the nameless one), type and
// data; every key before its subkeys, and an empty line after each. Texts are quoted with C
// escapes, each text of a multi-string on its own, double words in decimal, anything else as
// hexadecimal bytes. Names stand unquoted, with the same escapes for their control characters.
std::string ListRegistryTree(const RegistryTree& tree);

#pragma once

#include "tools/hwprobe/RegistryTree.h"

#include <string>

// The tree as a REGEDIT4 file, which the registry editors of Windows and Wine import: each key
// in brackets, every key before its subkeys, then its values as "name"=data, the nameless one
// as @. A text value is written as a quoted string when that form holds it exactly (one
// terminating zero, no other zero, no line break), a double word as dword:, and any other data
// as hex bytes with its type, hex(7): for a multi-string. Texts are the registry's bytes in the
// system's code page, as REGEDIT4 has them.
std::string RegFileText(const RegistryTree& tree);

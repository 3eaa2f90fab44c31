#pragma once

#include "tools/hwprobe/RegistryTree.h"

#include <stdexcept>
#include <string>

// What RegFileText throws for a name that a REGEDIT4 file cannot hold: the message names the
// key or the value and says why.
class RegFileRefusal : public std::runtime_error
{
public:
    explicit RegFileRefusal(const std::string& message) : std::runtime_error(message) {}
};

// The tree as a REGEDIT4 file, which the registry editors of Windows and Wine import: each key
// in brackets, every key before its subkeys, then its values as "name"=data, the nameless one
// as @. A text value is written as a quoted string when that form holds it exactly (one
// terminating zero, no other zero, no line break), a double word as dword:, and any other data
// as hex bytes with its type, hex(7): for a multi-string. Texts are the registry's bytes in the
// system's code page, as REGEDIT4 has them.
//
// A file is read line by line and names have no escape for a line break, so a key or value
// name holding a carriage return or a line feed is refused with RegFileRefusal: written, it
// would end its line and the rest would be read as keys and values of its own.
std::string RegFileText(const RegistryTree& tree);

#pragma once

#include "parameters/RegConfigSource.h"
#include "platform/Export.h"
#include "platform/Registry.h"

class ParameterList;

namespace Detection
{

// Reads back a parameter list stored by RegConfigWriter, through each parameter's own setter:
// validators, the read-only flag and the notifications apply. Integers, reals, strings and
// booleans are read from REG_SZ values, a dynamic list's choices from REG_MULTI_SZ and its
// index from REG_DWORD; the other types are left alone. Registry data is outside input: a
// missing value, one of another type, or a text that is no number changes nothing, and
// nothing is reported.
class HWPROBE_API RegConfigReader
{
public:
    RegConfigReader();
    ~RegConfigReader();
    RegConfigReader& operator=(const RegConfigReader& other);

    // Reads `list` from the key `subKey`\<list name> below `root`; without that key, nothing.
    void ReadConfig(HKEY root, const char* subKey, ParameterList* list);
    // The same from keys kept elsewhere in the registry's layout (a file that holds them), by
    // the same rules.
    void ReadConfig(const RegConfigSource& root, const char* subKey, ParameterList* list);

protected:
    // Reads the values of `list` from the open `key`, and each nested list from its subkey.
    void ReadConfigSection(HKEY key, ParameterList* list);
};

} // namespace Detection

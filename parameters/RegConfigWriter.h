#pragma once

#include "platform/Export.h"
#include "platform/Registry.h"

class ParameterList;

namespace Detection
{

// Stores a parameter list in the registry: the list becomes a key named after it, each
// parameter a value named after the parameter, each nested list a subkey. Numbers, strings,
// booleans and the other types are stored as their text (REG_SZ); a dynamic list as its
// choices (REG_MULTI_SZ, named the parameter's name followed by "choices") and its index
// (REG_DWORD). Nothing is reported: a key that cannot be created writes nothing. Each call is
// one platform::RegistryBatch, which joins a batch its caller has open: on our hive a save is
// stored whole or not at all.
class HWPROBE_API RegConfigWriter
{
public:
    RegConfigWriter();
    ~RegConfigWriter();
    RegConfigWriter& operator=(const RegConfigWriter& other);

    // Writes `list` into the key `subKey`\<list name> below `root`, creating it when needed.
    void WriteConfig(HKEY root, const char* subKey, ParameterList* list);

protected:
    // Writes the values of `list` into the open `key`, and each nested list into a subkey.
    void WriteConfigSection(HKEY key, ParameterList* list);
};

} // namespace Detection

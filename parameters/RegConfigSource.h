#pragma once

#include "platform/Export.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Detection
{

// One key of the layout RegConfigWriter writes, wherever it is kept: a key of the registry, or
// the keys and values of a file that holds them. RegConfigReader reads a list through it.
class HWPROBE_API RegConfigSource
{
public:
    RegConfigSource() = default;
    RegConfigSource(const RegConfigSource&) = delete;
    RegConfigSource& operator=(const RegConfigSource&) = delete;
    virtual ~RegConfigSource();

    // The key `path` below this one, its names separated by backslashes (empty names are
    // skipped, so an empty path is this key again); null when there is no such key.
    virtual std::unique_ptr<RegConfigSource> OpenKey(const char* path) const = 0;

    // The data of the value `name` (null or empty: the nameless one) when it has the type
    // `type`; false, with `data` left as it was, when the value is missing or of another type.
    virtual bool ReadValue(const char* name, uint32_t type, std::vector<char>* data) const = 0;
};

} // namespace Detection

#pragma once

#include "platform/Export.h"

#include <cstdint>

namespace PluginManagerAPI
{

// Identifies a plug-in; two identifiers are equal when their numbers are.
class HWPROBE_API PluginID
{
public:
    PluginID(int32_t id = 0) : id(id) {}
    virtual ~PluginID() {}

    bool operator==(const PluginID& other) const { return id == other.id; }
    bool operator!=(const PluginID& other) const { return id != other.id; }

    int32_t id;
};

} // namespace PluginManagerAPI

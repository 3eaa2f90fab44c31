/*
 * Pairs a plug-in id with its description, storing null as empty text.
 */
#include "detection/PluginDependency.h"

namespace Detection
{

PluginDependency::PluginDependency(PluginManagerAPI::PluginID id, const char* description)
    : id(id), description(description != nullptr ? description : "")
{
}

} // namespace Detection

/*
 * Derives registry key paths and value names from the current list and parameter names.
 */
#include "parameters/RegConfigLayout.h"

namespace Detection
{

vek::BasicString RegConfigKeyPath(const char* subKey, ParameterList* list)
{
    vek::BasicString path(subKey != nullptr ? subKey : "");
    // "Soft" and "Soft\" with list "Cfg" both give "Soft\Cfg"; back() needs a non-empty path.
    if (!path.empty() && path.back() != '\\')
    {
        path += '\\';
    }
    path += list->GetName();
    return path;
}

vek::BasicString RegConfigChoicesName(Parameter* parameter)
{
    vek::BasicString name(parameter->GetName());
    name += "choices";
    return name;
}

} // namespace Detection

/*
 * Compiles the framework's plug-in API version into what interpreter modules report.
 */
#include "detection/IInterpreterDLL.h"

namespace Detection
{

unsigned int IInterpreterDLL::GetAPIVersion() const
{
    return PluginManagerAPI::PluginAPIVersion;
}

} // namespace Detection

/*
 * Compiles the framework's plug-in API version into what test modules report.
 */
#include "detection/ITestDLL.h"

namespace Detection
{

unsigned int ITestDLL::GetAPIVersion() const
{
    return PluginManagerAPI::PluginAPIVersion;
}

} // namespace Detection

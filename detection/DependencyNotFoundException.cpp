/*
 * Builds a message from the missing dependency's id and its description, the only data at hand,
 * since no plug-in with that id is registered.
 */
#include "detection/DependencyNotFoundException.h"

#include "common/src/base/FormatString.h"

namespace Detection
{

DependencyNotFoundException::DependencyNotFoundException(const PluginDependency& dependency)
{
    message = "The application exited because the following dependency could not be found:\r\n";
    message += vek::FormatString("ID: %d\r\n", static_cast<int>(dependency.GetPluginID().id));
    message += "Description: ";
    message += dependency.GetDescription();
}

} // namespace Detection

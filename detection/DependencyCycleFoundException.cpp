#include "detection/DependencyCycleFoundException.h"

#include "common/src/base/FormatString.h"

namespace Detection
{

DependencyCycleFoundException::DependencyCycleFoundException(const ITestDescriptor* test)
{
    // The plug-in contract has no const queries; asking for the name and id changes nothing.
    ITestDescriptor* descriptor = const_cast<ITestDescriptor*>(test);
    message = "The application exited because the following test is in a dependency cycle:\r\n";
    message += vek::FormatString("ID: %d\r\n", static_cast<int>(descriptor->GetPluginID().id));
    message += "Name: ";
    message += descriptor->GetName();
}

} // namespace Detection

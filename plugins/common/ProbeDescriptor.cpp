/*
 * Describes one probe to the plug-in manager and lends out the same test object on each
 * CreateInstance, so the two release calls have nothing to free.
 */
#include "plugins/common/ProbeDescriptor.h"

namespace Probes
{

// The name pointer and the test are kept uncopied, so both must outlive the descriptor.
ProbeDescriptor::ProbeDescriptor(const char* name, int32_t id, int version, Detection::ITest& test,
                                 std::initializer_list<ProbeDependency> dependsOn)
    : name(name), id(id), version(version), test(test)
{
    // Converted here because the initializer list's array may not outlive the call.
    for (const ProbeDependency& dependency : dependsOn)
    {
        dependencies.push_back(Detection::PluginDependency(
            PluginManagerAPI::PluginID(dependency.id), dependency.description));
    }
}

PluginManagerAPI::IPluginObject* ProbeDescriptor::CreateInstance()
{
    return &test;
}

void ProbeDescriptor::ReleaseInstance(PluginManagerAPI::IPluginObject*) {}

void ProbeDescriptor::Release() {}

const char* ProbeDescriptor::GetName()
{
    return name;
}

PluginManagerAPI::PluginID ProbeDescriptor::GetPluginID()
{
    return PluginManagerAPI::PluginID(id);
}

int ProbeDescriptor::GetVersion()
{
    return version;
}

} // namespace Probes

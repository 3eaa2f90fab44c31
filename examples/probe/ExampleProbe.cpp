// A probe: finds out one thing and writes it into the result database. The framework asks the
// module for its interface object, the interface object for its plug-ins, and each plug-in
// (a descriptor) for a working object whose Run does the probing.

#include "detection/ITest.h"
#include "detection/ITestDLL.h"
#include "detection/ITestDescriptor.h"
#include "results/IResultDatabase.h"

#include <thread>

namespace
{

class HardwareThreads : public Detection::ITest
{
public:
    void Run(Detection::IResultDatabase* results) override
    {
        // A key is a printf format whose arguments follow the value: outside text (a device
        // name, say) goes into the key as an argument, never into the format itself.
        results->AddULong("example/threads", std::thread::hardware_concurrency());
        results->AddString("example/%s/greeting", "hello from a plug-in", "probe");
    }
};

class HardwareThreadsPlugin : public Detection::ITestDescriptor
{
public:
    PluginManagerAPI::IPluginObject* CreateInstance() override { return new HardwareThreads; }
    void ReleaseInstance(PluginManagerAPI::IPluginObject* test) override { delete test; }
    void Release() override {}
    const char* GetName() override { return "Example probe"; }
    // Identifiers are how plug-ins name each other as dependencies; pick one unlikely to clash.
    PluginManagerAPI::PluginID GetPluginID() override { return 0x45584D50; } // "EXMP"
    int GetVersion() override { return 1; }
};

class Module : public Detection::ITestDLL
{
public:
    unsigned int GetNumPlugins() override { return 1; }
    PluginManagerAPI::IPlugin* GetPlugin(unsigned int index) override
    {
        return index == 0 ? &plugin : nullptr;
    }

private:
    HardwareThreadsPlugin plugin;
};

} // namespace

HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static Module module;
    return &module;
}

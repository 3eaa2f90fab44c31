// An interpreter: reads the probes' results and publishes settings as a parameter list bound
// to its own variables. The list must outlive the working objects (the framework keeps a
// reference to it until the plug-in is released), so it lives in the descriptor.

#include "detection/IInterpreter.h"
#include "detection/IInterpreterDLL.h"
#include "detection/IInterpreterDescriptor.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "results/IResultDatabase.h"

namespace
{

struct Settings
{
    Settings()
    {
        list.SetName("Example");
        list.AddInt(1, "WorkerThreads", "Threads the host should start", &workerThreads, nullptr);
    }
    int workerThreads = 1;
    ParameterList list;
};

class ThreadsInterpreter : public Detection::IInterpreter
{
public:
    explicit ThreadsInterpreter(Settings& settings) : settings(settings) {}
    ParameterList* GetParameterList() override { return &settings.list; }
    void Interpret(const Detection::IResultDatabase* results) override
    {
        // A result a probe may have left out is looked for before it is read.
        if (results->GetCount("example/threads") > 0)
        {
            const int threads = int(results->GetULong("example/threads", 0));
            // Through the parameter's setter, so the host's observers hear of it.
            settings.list.FindByID(1)->SetInt(threads > 1 ? threads - 1 : 1);
        }
    }
    void Save() override {}

private:
    Settings& settings;
};

class ThreadsInterpreterPlugin : public Detection::IInterpreterDescriptor
{
public:
    PluginManagerAPI::IPluginObject* CreateInstance() override
    {
        return new ThreadsInterpreter(settings);
    }
    void ReleaseInstance(PluginManagerAPI::IPluginObject* interpreter) override
    {
        delete interpreter;
    }
    void Release() override {}
    const char* GetName() override { return "Example interpreter"; }
    PluginManagerAPI::PluginID GetPluginID() override { return 0x45584D49; } // "EXMI"
    int GetVersion() override { return 1; }

private:
    Settings settings;
};

class Module : public Detection::IInterpreterDLL
{
public:
    unsigned int GetNumPlugins() override { return 1; }
    PluginManagerAPI::IPlugin* GetPlugin(unsigned int index) override
    {
        return index == 0 ? &plugin : nullptr;
    }

private:
    ThreadsInterpreterPlugin plugin;
};

} // namespace

HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static Module module;
    return &module;
}

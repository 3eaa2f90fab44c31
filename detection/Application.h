#pragma once

#include "detection/IApplication.h"
#include "detection/InterpreterManager.h"
#include "detection/TestManager.h"
#include "log/Logger.h"
#include "results/ResultDatabase.h"

namespace Detection
{

class Exception;

// The framework object: owns the built-in database, both managers and the logger, forwards
// each operation to the part that does the work, and turns framework failures into
// DetectionFailedException for the host after logging them.
class HWPROBE_API Application : public IApplication
{
public:
    void Run() override;
    void Save() override;
    void LoadTestDLLs() override;
    void LoadInterpreterDLLs() override;
    void RegisterInterpreter(IInterpreterDescriptor* descriptor) override;
    void SetResultDatabase(IResultDatabase* database) override;
    ParameterList* GetParameterList() override;
    const char* Name() override;
    float Version() override;
    void AddTestObserver(TestManager::TestObserver* observer) override;
    vek::BasicString Output() override;
    vek::BasicString GetLoadedPluginsInfo() override;
    void UseDefaultLogOutput(const char* path) override;
    void AddLogOutput(Log::ILogOutput* output) override;
    void RemoveLogOutput(Log::ILogOutput* output) override;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

protected:
    friend Detection::IApplication* ::CreateApplication(Detection::IApplication** slot);
    Application();
    ~Application() override;

private:
    // Logs a failure and rethrows it to the host as DetectionFailedException.
    [[noreturn]] void Fail(const Exception& failure);
    // Runs plug-in work (tests or interpreters) and translates its failures for the host, with
    // a warning first for a result lookup that escaped the plug-in.
    template <class Work> void RunPluginWork(Work work);

    IResultDatabase* resultDatabase;
    ResultDatabase builtInDatabase;
    TestManager testManager;
    InterpreterManager interpreterManager;
    Log::Logger logger;
    Log::ILogOutput* defaultLogOutput;
};

} // namespace Detection

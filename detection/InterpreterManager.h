#pragma once

#include "platform/Export.h"
#include "pluginmanager/PluginManager.h"

class ParameterList;

namespace Log
{
class Logger;
}

namespace Detection
{

class IResultDatabase;

// Loads the interpreter plug-ins ("*.intr" below the host program's directory), runs them
// over the results in registration order and lets each save what it decided.
class HWPROBE_API InterpreterManager : public PluginManagerAPI::PluginManager
{
public:
    void SetLogger(Log::Logger* logger);
    void LoadInterpreters();
    void InterpretResults(const IResultDatabase* database);
    void SaveResults();
    ParameterList* GetParameterList();

    InterpreterManager(const InterpreterManager&) = delete;
    InterpreterManager& operator=(const InterpreterManager&) = delete;

protected:
    friend class Application;
    InterpreterManager();
    ~InterpreterManager() override;

    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& patterns) override;
    ErrorResponse OnEndLoadDLL(std::string path, Error error) override;

private:
    ParameterList* parameterList;
    Log::Logger* logger;
};

} // namespace Detection

#pragma once

#include "platform/Export.h"

class ParameterList;

namespace Log
{
class Logger;
}

namespace Detection
{

class IResultDatabase;

// Loads the interpreter plug-ins, runs them over the results and gathers the parameter lists
// they publish into one list for the host.
class HWPROBE_API InterpreterManager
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
    virtual ~InterpreterManager();

private:
    ParameterList* parameterList;
    Log::Logger* logger;
};

} // namespace Detection

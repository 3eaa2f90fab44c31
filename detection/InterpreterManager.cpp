#include "detection/InterpreterManager.h"

#include "parameters/ParameterList.h"

namespace Detection
{

InterpreterManager::InterpreterManager() : parameterList(new ParameterList), logger(nullptr)
{
}

InterpreterManager::~InterpreterManager()
{
    delete parameterList;
}

void InterpreterManager::SetLogger(Log::Logger* newLogger)
{
    if (newLogger != nullptr)
    {
        logger = newLogger;
    }
}

void InterpreterManager::LoadInterpreters()
{
    // Interpreter modules are not searched for yet.
}

void InterpreterManager::InterpretResults(const IResultDatabase*)
{
    // No interpreter can be registered yet, so there is nothing to run.
}

void InterpreterManager::SaveResults()
{
}

ParameterList* InterpreterManager::GetParameterList()
{
    return parameterList;
}

} // namespace Detection

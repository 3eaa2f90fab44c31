#pragma once

#include "pluginmanager/IPluginObject.h"

class ParameterList;

namespace Detection
{

class IResultDatabase;

// The working object of an interpreter: reads the results and decides its parameters.
class HWPROBE_API IInterpreter : public PluginManagerAPI::IPluginObject
{
public:
    IInterpreter() = default;
    IInterpreter(const IInterpreter&) = default;
    IInterpreter& operator=(const IInterpreter&) = default;
    ~IInterpreter() override = default;

    // The interpreter's own list, or null; it must stay valid until the plug-in's Release().
    virtual ParameterList* GetParameterList() = 0;
    virtual void Interpret(const IResultDatabase* database) = 0;
    virtual void Save() = 0;
};

} // namespace Detection

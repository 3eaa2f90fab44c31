#pragma once

#include "common/src/base/BasicString.h"
#include "common/src/base/memory/FrameworkObject.h"
#include "detection/TestManager.h"

class ParameterList;

namespace Log
{
class ILogOutput;
}

namespace Detection
{
class IApplication;
}

// Creates the framework object into the host's pointer, destroying what it held before.
HWPROBE_C_EXPORT Detection::IApplication* CreateApplication(Detection::IApplication** slot);

// Destroys the framework object the host's pointer holds, if any, and sets it to null.
HWPROBE_C_EXPORT void ReleaseApplication(Detection::IApplication** slot);

namespace Detection
{

class IInterpreterDescriptor;
class IResultDatabase;

// The framework object as hosts see it. Hosts call through its table: the order of the
// operations below is the contract. Created by CreateApplication, destroyed by
// ReleaseApplication.
class HWPROBE_API IApplication : public vek::FrameworkObject
{
protected:
    IApplication() = default;
    virtual ~IApplication() = default;

public:
    virtual void Run() = 0;
    virtual void Save() = 0;
    virtual void LoadTestDLLs() = 0;
    virtual void LoadInterpreterDLLs() = 0;
    virtual void RegisterInterpreter(IInterpreterDescriptor* descriptor) = 0;
    virtual void SetResultDatabase(IResultDatabase* database) = 0;
    virtual ParameterList* GetParameterList() = 0;
    virtual const char* Name() = 0;
    virtual float Version() = 0;
    virtual void AddTestObserver(TestManager::TestObserver* observer) = 0;
    virtual vek::BasicString Output() = 0;
    virtual vek::BasicString GetLoadedPluginsInfo() = 0;
    virtual void UseDefaultLogOutput(const char* path) = 0;
    virtual void AddLogOutput(Log::ILogOutput* output) = 0;
    virtual void RemoveLogOutput(Log::ILogOutput* output) = 0;

    // Only the entry points create and destroy the object.
    friend IApplication* ::CreateApplication(IApplication** slot);
    friend void ::ReleaseApplication(IApplication** slot);
};

} // namespace Detection

#pragma once

#include "pluginmanager/IPluginObject.h"

namespace Detection
{

class IResultDatabase;

// The working object of a test: probes the machine and writes what it finds.
class HWPROBE_API ITest : public PluginManagerAPI::IPluginObject
{
public:
    ITest() = default;
    ITest(const ITest&) = default;
    ITest& operator=(const ITest&) = default;
    ~ITest() override = default;

    virtual void Run(IResultDatabase* database) = 0;
};

} // namespace Detection

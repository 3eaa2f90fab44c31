#pragma once

#include "platform/Module.h"
#include "pluginmanager/IPluginDLL.h"
#include "results/IResultDatabase.h"

#include <string>

// A plug-in module loaded the way the framework loads it, for running its first test directly.
class PluginModule
{
public:
    // Fails the calling test (through gtest assertions) when the module cannot be used.
    explicit PluginModule(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // Creates the only plug-in's test, runs it on db and releases it again; what the test
    // throws reaches the caller.
    void RunFirstTest(Detection::IResultDatabase* db);

    platform::ModuleHandle handle = nullptr;
    PluginManagerAPI::IPluginDLL* plugins = nullptr;
};

#pragma once

#include "pluginmanager/PluginManager.h"
#include "pluginmanager/ScopedPluginInstance.h"

#include <string>

namespace Log
{
class Logger;
}

namespace Detection
{

// What the test and interpreter managers share.

// A module file that cannot be used: logged (when a logger is set) under `category`, then
// DLLLoadFailedException naming the file. ErrorNone goes on with the walk.
PluginManagerAPI::PluginManager::ErrorResponse
RefuseFailedModule(Log::Logger* logger, const char* category, const std::string& path,
                   PluginManagerAPI::PluginManager::Error error);

// The search pattern of both managers: `pattern` in the host program's directory and below.
// DLLLoadFailedException when that directory cannot be determined.
PluginManagerAPI::SearchPattern ProgramDirectoryPattern(const char* pattern);

// A plug-in whose CreateInstance gave null cannot work: DetectionFailedException naming it,
// which the framework object reports like any failure of a plug-in.
void RequireWorkingObject(const PluginManagerAPI::ScopedPluginInstance& instance,
                          PluginManagerAPI::IPlugin* plugin);

} // namespace Detection

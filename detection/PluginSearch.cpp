/*
 * Turns three plug-in problems into exceptions for both managers: a module that failed to load, a
 * program directory that cannot be determined and a plug-in without a working object. Each message
 * names the file, pattern or plug-in concerned.
 */
#include "detection/PluginSearch.h"

#include "common/src/base/FormatString.h"
#include "detection/DLLLoadFailedException.h"
#include "detection/DetectionFailedException.h"
#include "log/Logger.h"
#include "platform/ProgramPath.h"

namespace Detection
{

PluginManagerAPI::PluginManager::ErrorResponse
RefuseFailedModule(Log::Logger* logger, const char* category, const std::string& path,
                   PluginManagerAPI::PluginManager::Error error)
{
    // The managers' OnEndLoadDLL forwards the outcome unfiltered, success included, so ErrorNone
    // must return before the logging and the throw.
    if (error == PluginManagerAPI::PluginManager::ErrorNone)
    {
        return PluginManagerAPI::PluginManager::ResponseContinue;
    }
    if (logger != nullptr)
    {
        logger->LogInfo(category, "Failed to load the following dll: %s", path.c_str());
    }
    throw DLLLoadFailedException(vek::BasicString(path.c_str()));
}

PluginManagerAPI::SearchPattern ProgramDirectoryPattern(const char* pattern)
{
    const std::string directory = platform::GetProgramDirectory();
    if (directory.empty())
    {
        // An empty directory would search from the current directory or the file system's
        // root and load whatever plug-in files lie there.
        throw DLLLoadFailedException(vek::BasicString(pattern) +
                                     " (the program's own directory cannot be determined)");
    }
    return PluginManagerAPI::SearchPattern(directory, pattern, true);
}

void RequireWorkingObject(const PluginManagerAPI::ScopedPluginInstance& instance,
                          PluginManagerAPI::IPlugin* plugin)
{
    if (instance.As<PluginManagerAPI::IPluginObject>() == nullptr)
    {
        // The formatted string is a temporary that lives until the end of this expression; the
        // exception builds its own string from it before then.
        throw DetectionFailedException(
            vek::FormatString("The plug-in %s (ID=%d) created no working object.",
                              plugin->GetName(), static_cast<int>(plugin->GetPluginID().id))
                .c_str());
    }
}

} // namespace Detection

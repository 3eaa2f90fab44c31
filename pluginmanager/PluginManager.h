#pragma once

#include "platform/Module.h"
#include "pluginmanager/IPlugin.h"
#include "pluginmanager/PluginIterator.h"
#include "pluginmanager/SearchPatternList.h"

#include <set>
#include <string>
#include <vector>

namespace PluginManagerAPI
{

// Finds plug-in modules on disk, loads those built for this interface version, keeps the
// plug-ins they offer in a registry (first identifier wins) and, when destroyed, releases
// the plug-ins and then frees the modules. Derived managers say where to look and what a
// failed module means. Reports only to the debugger output and throws nothing of its own.
// Besides its traces it writes a sentence for a person, starting with "The plug-in ", for
// each module it refuses (with the reason, the loader's own where loading failed) and each
// plug-in it leaves out for an identifier already registered (naming both files).
class HWPROBE_API PluginManager
{
public:
    // Outcome of trying one module file.
    enum Error
    {
        ErrorNone = 0,
        // Also when the entry point throws, or when the module's list of plug-ins throws
        // (GetNumPlugins, GetPlugin, or a plug-in's GetPluginID or GetName while registering):
        // such a module is refused whole.
        ErrorNullInterface = 1,
        ErrorSkipped = 2,
        ErrorLoadFailed = 4,
        ErrorNoEntryPoint = 5,
        // Also when the version query throws.
        ErrorVersionMismatch = 6
    };

    // What the walk does after a file.
    enum ErrorResponse
    {
        ResponseContinue = 0,
        ResponseRetry = 1,
        ResponseAbort = 3
    };

    virtual ~PluginManager();

    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // Searches every pattern (asked for on the first call only) and loads what it finds.
    // Returns 0.
    int Load();
    bool RegisterPlugin(IPlugin* plugin);
    bool IsRegistered(PluginID id);
    PluginIterator* CreateIterator();
    // A cursor on the first plug-in with `id`, or null.
    PluginIterator* FindPlugin(const PluginID& id);
    void ReleaseIterator(PluginIterator* iterator);

protected:
    PluginManager();

    virtual void GetSearchPatterns(SearchPatternList& patterns);
    // True skips the file.
    virtual bool OnBeginLoadDLL(std::string path);
    virtual ErrorResponse OnEndLoadDLL(std::string path, Error error);

    // Returns 3 when a response aborted the walk, 0 otherwise.
    int SearchDirectory(std::string directory, std::string pattern, bool recursive);
    Error LoadDLL(std::string path);
    void Unload();

private:
    friend class PluginIterator;

    int SearchDirectory(const std::string& directory, const std::string& pattern, bool recursive,
                        std::set<std::string>& visited);
    // Says which plug-in `plugin`, with identifier `id`, loses its place to: the one at
    // `registered`.
    void ReportDuplicate(IPlugin* plugin, PluginID id, std::size_t registered);

    SearchPatternList patterns;
    std::vector<IPlugin*> plugins;
    std::vector<platform::ModuleHandle> modules;
    // The module file of each registered plug-in, by position; empty for the host's own.
    std::vector<std::string> origins;
    // The module file whose plug-ins are being registered; empty outside LoadDLL.
    std::string loading;
};

} // namespace PluginManagerAPI

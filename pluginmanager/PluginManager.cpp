#include "pluginmanager/PluginManager.h"

#include "platform/DebugOutput.h"
#include "platform/Directory.h"
#include "platform/ProgramPath.h"
#include "pluginmanager/IPluginDLL.h"

namespace PluginManagerAPI
{
namespace
{
// The longest module file name the debugger text carries (the Windows path limit).
const std::string::size_type MaxModulePath = 259;

// Says on the debugger output why the module at `path` was refused; `why` goes on from "The
// plug-in module <path>" and ends the first sentence.
void ReportRefusal(const std::string& path, const std::string& why)
{
    platform::WriteDebugOutput(("The plug-in module " + path + " " + why +
                                ". Remove it or replace it with one built for " + "this hwprobe.\n")
                                   .c_str());
}

// Calls the module's entry point and asks the interface's version: ErrorNone with `dll` set,
// or the error that refuses the module with `why` it does.
PluginManager::Error CheckInterface(IPluginDLL* (*entryPoint)(), IPluginDLL*& dll, std::string& why)
{
    // A module whose entry point or version query throws is refused like one that answers
    // wrongly. Its exception is dropped here, while the module that may define its type is
    // still loaded: rethrown, it would outlive the module.
    try
    {
        dll = entryPoint();
        why = "gave no plug-in interface: GetPluginManagerAPIInterface returned null";
    }
    catch (...)
    {
        dll = nullptr;
        why = "gave no plug-in interface: GetPluginManagerAPIInterface threw an exception";
    }
    if (dll == nullptr)
    {
        return PluginManager::ErrorNullInterface;
    }
    unsigned int version = 0;
    try
    {
        version = dll->GetAPIVersion();
    }
    catch (...)
    {
        why = "threw an exception when asked for its plug-in interface version";
        return PluginManager::ErrorVersionMismatch;
    }
    if (version != PluginAPIVersion)
    {
        why = "was built for plug-in interface version " + std::to_string(version) +
              ", and this hwprobe loads only version " + std::to_string(PluginAPIVersion);
        return PluginManager::ErrorVersionMismatch;
    }
    return PluginManager::ErrorNone;
}
} // namespace

PluginManager::PluginManager() = default;

PluginManager::~PluginManager()
{
    Unload();
}

int PluginManager::Load()
{
    if (patterns.empty())
    {
        GetSearchPatterns(patterns);
    }
    for (const SearchPattern& pattern : patterns)
    {
        if (SearchDirectory(pattern.directory, pattern.pattern, pattern.recursive) == 3)
        {
            break;
        }
    }
    return 0;
}

bool PluginManager::RegisterPlugin(IPlugin* plugin)
{
    if (plugin == nullptr)
    {
        return false;
    }
    const PluginID id = plugin->GetPluginID();
    for (std::size_t index = 0; index < plugins.size(); ++index)
    {
        if (plugins[index]->GetPluginID() == id)
        {
            platform::WriteDebugOutput(
                (std::string("Failed to register plugin: ") + plugin->GetName() +
                 "(A plugin with the same PluginID is already registered.)\n")
                    .c_str());
            ReportDuplicate(plugin, id, index);
            return false;
        }
    }
    // The plug-in's name is asked before anything is kept, so that a name that throws leaves
    // nothing registered; the origin goes first, so that no plug-in is ever without one.
    const std::string registered = std::string("Registered plugin: ") + plugin->GetName() + "\n";
    origins.push_back(loading);
    plugins.push_back(plugin);
    platform::WriteDebugOutput(registered.c_str());
    return true;
}

bool PluginManager::IsRegistered(PluginID id)
{
    for (IPlugin* plugin : plugins)
    {
        if (plugin->GetPluginID() == id)
        {
            return true;
        }
    }
    return false;
}

PluginIterator* PluginManager::CreateIterator()
{
    return new PluginIterator(*this, 0);
}

PluginIterator* PluginManager::FindPlugin(const PluginID& id)
{
    for (unsigned int index = 0; index < plugins.size(); ++index)
    {
        if (plugins[index]->GetPluginID() == id)
        {
            return new PluginIterator(*this, index);
        }
    }
    return nullptr;
}

void PluginManager::ReleaseIterator(PluginIterator* iterator)
{
    delete iterator;
}

void PluginManager::GetSearchPatterns(SearchPatternList&) {}

bool PluginManager::OnBeginLoadDLL(std::string)
{
    return false;
}

PluginManager::ErrorResponse PluginManager::OnEndLoadDLL(std::string, Error)
{
    return ResponseContinue;
}

int PluginManager::SearchDirectory(std::string directory, std::string pattern, bool recursive)
{
    std::set<std::string> visited;
    return SearchDirectory(directory, pattern, recursive, visited);
}

int PluginManager::SearchDirectory(const std::string& directory, const std::string& pattern,
                                   bool recursive, std::set<std::string>& visited)
{
    // A link or junction back up the tree would otherwise make the walk endless.
    const std::string identity = platform::DirectoryIdentity(directory);
    if (!identity.empty() && !visited.insert(identity).second)
    {
        return 0;
    }

    int response = ResponseContinue;
    const std::vector<std::string> files = platform::ListDirectory(directory, pattern);
    for (std::size_t entry = 0; entry < files.size() && response != ResponseAbort;)
    {
        const std::string path = directory + files[entry];
        const Error error = OnBeginLoadDLL(path) ? ErrorSkipped : LoadDLL(path);
        response = OnEndLoadDLL(path, error);
        if (response != ResponseRetry && response != ResponseAbort)
        {
            ++entry;
        }
    }
    if (response == ResponseAbort)
    {
        return ResponseAbort;
    }

    // Ordered by the lower-cased path; the path itself keeps its case where the file system
    // needs it (POSIX).
    std::set<std::pair<std::string, std::string>> subdirectories;
    for (const std::string& name : platform::ListDirectory(directory, "*"))
    {
        const std::string path = directory + name;
        const std::string last = platform::LastPathComponent(path);
        if (last != "." && last != ".." && platform::IsDirectory(path))
        {
            const std::string kept = platform::FoldPathCase(path) + platform::PathSeparator();
            subdirectories.insert({platform::ToLowerAscii(kept), kept});
        }
    }
    for (const auto& subdirectory : subdirectories)
    {
        if (response != ResponseContinue)
        {
            break;
        }
        response = SearchDirectory(subdirectory.second, pattern, recursive, visited);
    }
    return response == ResponseAbort ? ResponseAbort : 0;
}

PluginManager::Error PluginManager::LoadDLL(std::string path)
{
    std::string why;
    platform::ModuleHandle module = platform::LoadModule(path.c_str(), &why);
    if (module == nullptr)
    {
        ReportRefusal(path, "cannot be loaded: " + why);
        return ErrorLoadFailed;
    }
    const auto entryPoint = reinterpret_cast<IPluginDLL* (*)()>(
        platform::FindModuleSymbol(module, "GetPluginManagerAPIInterface"));
    if (entryPoint == nullptr)
    {
        platform::UnloadModule(module);
        ReportRefusal(path, "has no export named GetPluginManagerAPIInterface");
        return ErrorNoEntryPoint;
    }
    IPluginDLL* dll = nullptr;
    const Error refused = CheckInterface(entryPoint, dll, why);
    if (refused != ErrorNone)
    {
        platform::UnloadModule(module);
        ReportRefusal(path, why);
        return refused;
    }
    // Kept before registering, so that no handle is lost if keeping it fails later.
    modules.push_back(module);
    const std::size_t before = plugins.size();
    unsigned int registered = 0;
    bool threw = false;
    loading = path;
    try
    {
        const unsigned int count = dll->GetNumPlugins();
        for (unsigned int index = 0; index < count; ++index)
        {
            if (RegisterPlugin(dll->GetPlugin(index)))
            {
                ++registered;
            }
        }
    }
    catch (...)
    {
        // A module that fails half way through its list is refused whole, like one whose
        // interface fails: what it registered leaves the registry unreleased (it never became
        // the framework's), and its exception is dropped while the module that may define its
        // type is still loaded.
        plugins.resize(before);
        origins.resize(before);
        threw = true;
    }
    loading.clear();
    if (threw || registered == 0)
    {
        modules.pop_back();
        platform::UnloadModule(module);
    }
    if (threw)
    {
        ReportRefusal(path, "threw an exception while listing its plug-ins, so none of them is "
                            "registered");
        return ErrorNullInterface;
    }
    return ErrorNone;
}

void PluginManager::ReportDuplicate(IPlugin* plugin, PluginID id, std::size_t registered)
{
    const auto described = [](const char* name, const std::string& origin)
    {
        return "\"" + std::string(name) + "\" " +
               (origin.empty() ? std::string("of the host program") : "in " + origin);
    };
    platform::WriteDebugOutput(("The plug-in " + described(plugin->GetName(), loading) +
                                " is left out: the plug-in " +
                                described(plugins[registered]->GetName(), origins[registered]) +
                                " already has its identifier " + std::to_string(id.id) +
                                ". Give each plug-in an identifier of its own.\n")
                                   .c_str());
}

void PluginManager::Unload()
{
    platform::WriteDebugOutput("Unloading plugins...\n");
    for (IPlugin* plugin : plugins)
    {
        plugin->Release();
    }
    plugins.clear();
    origins.clear();
    for (platform::ModuleHandle module : modules)
    {
        const std::string path = platform::GetModulePath(module).substr(0, MaxModulePath);
        platform::WriteDebugOutput(("Releasing " + path + ".\n").c_str());
        platform::UnloadModule(module);
    }
    modules.clear();
}

} // namespace PluginManagerAPI

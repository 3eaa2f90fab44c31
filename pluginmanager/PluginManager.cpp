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

// Calls the module's entry point and asks the interface's version: ErrorNone with `dll` set,
// or the error that refuses the module.
PluginManager::Error CheckInterface(IPluginDLL* (*entryPoint)(), IPluginDLL*& dll)
{
    // A module whose entry point or version query throws is refused like one that answers
    // wrongly. Its exception is dropped here, while the module that may define its type is
    // still loaded: rethrown, it would outlive the module.
    try
    {
        dll = entryPoint();
    }
    catch (...)
    {
        dll = nullptr;
    }
    if (dll == nullptr)
    {
        return PluginManager::ErrorNullInterface;
    }
    try
    {
        return dll->GetAPIVersion() == PluginAPIVersion ? PluginManager::ErrorNone
                                                        : PluginManager::ErrorVersionMismatch;
    }
    catch (...)
    {
        return PluginManager::ErrorVersionMismatch;
    }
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
    if (IsRegistered(plugin->GetPluginID()))
    {
        platform::WriteDebugOutput((std::string("Failed to register plugin: ") + plugin->GetName() +
                                    "(A plugin with the same PluginID is already registered.)\n")
                                       .c_str());
        return false;
    }
    plugins.push_back(plugin);
    platform::WriteDebugOutput(
        (std::string("Registered plugin: ") + plugin->GetName() + "\n").c_str());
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
    platform::ModuleHandle module = platform::LoadModule(path.c_str());
    if (module == nullptr)
    {
        return ErrorLoadFailed;
    }
    const auto entryPoint = reinterpret_cast<IPluginDLL* (*)()>(
        platform::FindModuleSymbol(module, "GetPluginManagerAPIInterface"));
    if (entryPoint == nullptr)
    {
        platform::UnloadModule(module);
        return ErrorNoEntryPoint;
    }
    IPluginDLL* dll = nullptr;
    const Error refused = CheckInterface(entryPoint, dll);
    if (refused != ErrorNone)
    {
        platform::UnloadModule(module);
        return refused;
    }
    // Kept before registering, so that a plug-in that throws halfway leaves no handle behind.
    modules.push_back(module);
    unsigned int registered = 0;
    const unsigned int count = dll->GetNumPlugins();
    for (unsigned int index = 0; index < count; ++index)
    {
        if (RegisterPlugin(dll->GetPlugin(index)))
        {
            ++registered;
        }
    }
    if (registered == 0)
    {
        modules.pop_back();
        platform::UnloadModule(module);
    }
    return ErrorNone;
}

void PluginManager::Unload()
{
    platform::WriteDebugOutput("Unloading plugins...\n");
    for (IPlugin* plugin : plugins)
    {
        plugin->Release();
    }
    plugins.clear();
    for (platform::ModuleHandle module : modules)
    {
        const std::string path = platform::GetModulePath(module).substr(0, MaxModulePath);
        platform::WriteDebugOutput(("Releasing " + path + ".\n").c_str());
        platform::UnloadModule(module);
    }
    modules.clear();
}

} // namespace PluginManagerAPI

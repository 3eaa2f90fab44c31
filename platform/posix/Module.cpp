/*
 * Loads shared libraries through the dynamic loader and finds the file behind a module or an
 * address.
 */
#include "platform/Module.h"

#include <dlfcn.h>
#include <link.h>

namespace platform
{

ModuleHandle LoadModule(const char* path, std::string* reason)
{
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the module's symbols out of later libraries' lookups.
    ModuleHandle module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr && reason != nullptr)
    {
        // dlerror clears its message when read, so it is called once.
        const char* error = dlerror();
        *reason = error != nullptr ? error : "the loader gave no reason";
    }
    return module;
}

void* FindModuleSymbol(ModuleHandle module, const char* name)
{
    return dlsym(module, name);
}

void UnloadModule(ModuleHandle module)
{
    if (module != nullptr)
    {
        dlclose(module);
    }
}

std::string GetModulePath(ModuleHandle module)
{
    struct link_map* map = nullptr;
    if (module == nullptr || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
        map->l_name == nullptr)
    {
        return std::string();
    }
    return map->l_name;
}

std::string GetModulePathOfAddress(const void* address)
{
    Dl_info info;
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
    {
        return std::string();
    }
    return info.dli_fname;
}

} // namespace platform

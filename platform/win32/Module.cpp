#include "platform/Module.h"

#include <windows.h>

namespace platform
{

ModuleHandle LoadModule(const char* path)
{
    return LoadLibraryA(path);
}

void* FindModuleSymbol(ModuleHandle module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void UnloadModule(ModuleHandle module)
{
    if (module != nullptr)
    {
        FreeLibrary(static_cast<HMODULE>(module));
    }
}

std::string GetModulePath(ModuleHandle module)
{
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
    {
        return std::string();
    }
    return std::string(buffer, length);
}

std::string GetModulePathOfAddress(const void* address)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
    {
        return std::string();
    }
    return GetModulePath(module);
}

} // namespace platform

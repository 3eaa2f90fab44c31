/*
 * Loads modules, finds their symbols and paths, and unloads them. A failed load can be explained
 * in words; the other lookups report failure by null or an empty string.
 */
#include "platform/Module.h"

#include <windows.h>

namespace platform
{

namespace
{
// The system's message for `code`, its "%1" (the file in the loader's messages) filled with
// `path` and its closing full stop and line end taken off.
std::string SystemMessage(DWORD code, const char* path)
{
    char* buffer = nullptr;
    // With IGNORE_INSERTS the system leaves "%1" in the text instead of reading an argument that
    // isn't passed. ALLOCATE_BUFFER makes it store a new buffer's address in `buffer`, hence the
    // cast.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string message =
        length != 0 ? std::string(buffer, length) : "system error " + std::to_string(code);
    // The buffer came from the system and is freed with LocalFree; it is still null if formatting
    // failed, which is harmless.
    LocalFree(buffer);
    const std::string::size_type insert = message.find("%1");
    if (insert != std::string::npos)
    {
        message.replace(insert, 2, path);
    }
    // For example, "%1 is not a valid Win32 application.\r\n" loses its line end first and then
    // the full stop.
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                                message.back() == ' ' || message.back() == '.'))
    {
        message.pop_back();
    }
    return message;
}
} // namespace

// `reason` may be null and is left unchanged on success. The error code is read before any other
// system call can replace it.
ModuleHandle LoadModule(const char* path, std::string* reason)
{
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr && reason != nullptr)
    {
        *reason = SystemMessage(GetLastError(), path);
    }
    return module;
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

// A null handle gives the program's own path.
std::string GetModulePath(ModuleHandle module)
{
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), buffer, MAX_PATH);
    // A path that doesn't fit is cut and reported as MAX_PATH, so 259 characters is the longest
    // accepted.
    if (length == 0 || length >= MAX_PATH)
    {
        return std::string();
    }
    return std::string(buffer, length);
}

std::string GetModulePathOfAddress(const void* address)
{
    // UNCHANGED_REFCOUNT takes no reference on the module, so there is none to give back.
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

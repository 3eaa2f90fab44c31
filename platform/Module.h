#pragma once

#include "platform/Export.h"

#include <string>

namespace platform
{

// An opaque handle of a loaded module (shared library / DLL); null when loading failed.
using ModuleHandle = void*;

// Loads a module by path; null on failure, and then, when `reason` is given, the loader's own
// words for why (POSIX: dlerror(); Windows: the system's message for the error code), without
// a closing full stop. Symbols stay private to the module (POSIX: RTLD_NOW | RTLD_LOCAL).
HWPROBE_API ModuleHandle LoadModule(const char* path, std::string* reason = nullptr);

// Looks up an export by name; null when absent.
HWPROBE_API void* FindModuleSymbol(ModuleHandle module, const char* name);

HWPROBE_API void UnloadModule(ModuleHandle module);

// Full path of a loaded module's file; empty when unknown.
HWPROBE_API std::string GetModulePath(ModuleHandle module);

// Full path of the module file that contains `address` (code or data); empty when unknown.
HWPROBE_API std::string GetModulePathOfAddress(const void* address);

} // namespace platform

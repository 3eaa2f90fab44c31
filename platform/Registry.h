#pragma once

// The registry functions hwprobe uses, with the semantics of their Win32 namesakes: the Windows
// registry on Windows, our own hive elsewhere. Results are Windows error codes (ERROR_SUCCESS
// or the reason of the failure); HKEY, the predefined roots, the value types REG_*, the access
// rights KEY_* and the error codes ERROR_* are the platform's on Windows and ours elsewhere.

#include "platform/Export.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/posix/RegistryDeclarations.h"
#endif

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{

// RegCreateKeyExA: opens `subKey` below `root`, creating it and the keys on its way. Backslash
// separates key names; empty names (doubled or trailing backslashes) are skipped; a leading
// backslash is ERROR_BAD_PATHNAME. Null or empty `subKey` gives a new handle to `root`.
// `disposition`, when given, receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
HWPROBE_API long CreateRegistryKey(HKEY root, const char* subKey, uint32_t access, HKEY* key,
                                   uint32_t* disposition = nullptr);

// RegOpenKeyExA: opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
HWPROBE_API long OpenRegistryKey(HKEY root, const char* subKey, uint32_t access, HKEY* key);

// RegQueryValueExA: null or empty `name` is the key's default value. With `data` null, `*size`
// receives the size of the data; a `*size` smaller than the data gives ERROR_MORE_DATA and the
// size needed, and no more than `*size` bytes are ever written to `data`. `type` may be null.
HWPROBE_API long QueryRegistryValue(HKEY key, const char* name, uint32_t* type, void* data,
                                    uint32_t* size);

// RegSetValueExA: stores `size` bytes of `data` under `name` with the type code `type`.
HWPROBE_API long SetRegistryValue(HKEY key, const char* name, uint32_t type, const void* data,
                                  uint32_t size);

// RegCloseKey. Closing a predefined root succeeds and does nothing.
HWPROBE_API long CloseRegistryKey(HKEY key);

// RegEnumKeyExA: the name of the `index`-th subkey, in the order the registry lists them;
// ERROR_NO_MORE_ITEMS past the last one.
HWPROBE_API long EnumerateRegistryKey(HKEY key, uint32_t index, std::string* name);

// RegEnumValueA: the `index`-th value's name, type and data; ERROR_NO_MORE_ITEMS past the last.
HWPROBE_API long EnumerateRegistryValue(HKEY key, uint32_t index, std::string* name, uint32_t* type,
                                        std::vector<unsigned char>* data);

// RegDeleteTreeA: deletes `subKey` of `root` with all its subkeys and values; with null or
// empty `subKey`, the subkeys and values of `root` but not the key itself.
HWPROBE_API long DeleteRegistryTree(HKEY root, const char* subKey);

// Why the hive could not be used the last time it failed, naming its file (the same text goes
// to the debugger output when it happens); empty when it never failed. The Windows registry has
// no hive file of ours, so there it is always empty.
HWPROBE_API std::string GetRegistryHiveError();

} // namespace platform

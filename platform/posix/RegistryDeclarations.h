#pragma once

// The registry's types and codes for targets without the Windows headers, with the values the
// Windows documentation gives them, so that data and results mean the same on every target.

#include <cstdint>

namespace platform
{
// Never defined: a handle is a number that the registry functions look up.
struct RegistryKeyHandle;
} // namespace platform

typedef platform::RegistryKeyHandle* HKEY;

#define HWPROBE_PREDEFINED_KEY(value) (reinterpret_cast<HKEY>(static_cast<uintptr_t>(value)))
#define HKEY_CLASSES_ROOT HWPROBE_PREDEFINED_KEY(0x80000000u)
#define HKEY_CURRENT_USER HWPROBE_PREDEFINED_KEY(0x80000001u)
#define HKEY_LOCAL_MACHINE HWPROBE_PREDEFINED_KEY(0x80000002u)
#define HKEY_USERS HWPROBE_PREDEFINED_KEY(0x80000003u)
#define HKEY_CURRENT_CONFIG HWPROBE_PREDEFINED_KEY(0x80000005u)

// Value types.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr uint32_t REG_LINK = 6;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

// Access rights.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_NOTIFY = 0x0010;
constexpr uint32_t KEY_CREATE_LINK = 0x0020;
constexpr uint32_t KEY_READ = 0x00020019;
constexpr uint32_t KEY_WRITE = 0x00020006;
constexpr uint32_t KEY_ALL_ACCESS = 0x000F003F;

// Dispositions of a key that was asked to be created.
constexpr uint32_t REG_CREATED_NEW_KEY = 1;
constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// Error codes.
constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_PATH_NOT_FOUND = 3;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr long ERROR_INVALID_PARAMETER = 87;
constexpr long ERROR_DISK_FULL = 112;
constexpr long ERROR_BAD_PATHNAME = 161;
constexpr long ERROR_BUSY = 170;
constexpr long ERROR_MORE_DATA = 234;
constexpr long ERROR_NO_MORE_ITEMS = 259;
constexpr long ERROR_NOACCESS = 998;
constexpr long ERROR_BADDB = 1009;
constexpr long ERROR_REGISTRY_IO_FAILED = 1016;
constexpr long ERROR_KEY_DELETED = 1018;
constexpr long ERROR_CANCELLED = 1223;

/*
 * Forwards registry calls to the Windows ANSI functions and returns their result codes unchanged.
 * Outputs pass through local DWORDs, because DWORD and uint32_t are distinct types whose pointers
 * don't convert, and are copied out only when the call has set them.
 */
#include "platform/Registry.h"

namespace platform
{
namespace
{

// Key names are at most 255 characters; a registry that allows longer ones gets a larger
// buffer when it says ERROR_MORE_DATA.
const DWORD KeyNameBuffer = 256;

} // namespace

// `disposition` may be null; otherwise it tells a newly created key from one that already existed.
// It is unchanged on failure.
long CreateRegistryKey(HKEY root, const char* subKey, uint32_t access, HKEY* key,
                       uint32_t* disposition)
{
    DWORD reported = 0;
    const LONG result = RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                        nullptr, key, &reported);
    if (result == ERROR_SUCCESS && disposition != nullptr)
    {
        *disposition = reported;
    }
    return result;
}

long OpenRegistryKey(HKEY root, const char* subKey, uint32_t access, HKEY* key)
{
    return RegOpenKeyExA(root, subKey, 0, access, key);
}

// With null `data` and a non-null `size`, this asks only for the type and the byte count. Text is
// returned as stored, so it may lack a terminator.
long QueryRegistryValue(HKEY key, const char* name, uint32_t* type, void* data, uint32_t* size)
{
    DWORD storedType = 0;
    DWORD bytes = size != nullptr ? *size : 0;
    const LONG result = RegQueryValueExA(key, name, nullptr, &storedType, static_cast<BYTE*>(data),
                                         size != nullptr ? &bytes : nullptr);
    // ERROR_MORE_DATA also sets the size needed, so the caller can enlarge its buffer and ask
    // again.
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA)
    {
        if (type != nullptr)
        {
            *type = storedType;
        }
        if (size != nullptr)
        {
            *size = bytes;
        }
    }
    return result;
}

long SetRegistryValue(HKEY key, const char* name, uint32_t type, const void* data, uint32_t size)
{
    return RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
}

long CloseRegistryKey(HKEY key)
{
    return RegCloseKey(key);
}

// Callers count `index` up from 0 until the result is ERROR_NO_MORE_ITEMS; `name` changes only on
// success.
long EnumerateRegistryKey(HKEY key, uint32_t index, std::string* name)
{
    std::string buffer(KeyNameBuffer, '\0');
    for (;;)
    {
        // Set anew each round: going in it is the room including the terminator, coming out the
        // name's length without it.
        DWORD length = static_cast<DWORD>(buffer.size());
        const LONG result =
            RegEnumKeyExA(key, index, &buffer[0], &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA)
        {
            // The needed length isn't reported for names, so the buffer doubles: 256, 512, 1024.
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (result == ERROR_SUCCESS)
        {
            name->assign(buffer.data(), length);
        }
        return result;
    }
}

// Sizes both buffers from the key's longest name and largest data, then reads the entry at
// `index`. The outputs must not be null and change only on success.
long EnumerateRegistryValue(HKEY key, uint32_t index, std::string* name, uint32_t* type,
                            std::vector<unsigned char>* data)
{
    DWORD longestName = 0;
    DWORD largestData = 0;
    const LONG measured =
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &longestName, &largestData, nullptr, nullptr);
    if (measured != ERROR_SUCCESS)
    {
        return measured;
    }
    // The reported maximum leaves out the terminator: a longest name of 8 needs 9.
    std::string nameBuffer(longestName + 1, '\0');
    std::vector<unsigned char> dataBuffer(largestData);
    // The value may grow between the two calls.
    for (;;)
    {
        DWORD nameLength = static_cast<DWORD>(nameBuffer.size());
        DWORD dataLength = static_cast<DWORD>(dataBuffer.size());
        DWORD storedType = 0;
        const LONG result = RegEnumValueA(key, index, &nameBuffer[0], &nameLength, nullptr,
                                          &storedType, dataBuffer.data(), &dataLength);
        if (result == ERROR_MORE_DATA)
        {
            // The result doesn't say which buffer was short, so the name's doubles and the data's
            // grows to the reported size, never shrinking.
            nameBuffer.resize(nameBuffer.size() * 2);
            dataBuffer.resize(dataLength > dataBuffer.size() ? dataLength : dataBuffer.size());
            continue;
        }
        if (result == ERROR_SUCCESS)
        {
            name->assign(nameBuffer.data(), nameLength);
            *type = storedType;
            // Copies only the bytes this value uses; the buffer fits the key's largest.
            data->assign(dataBuffer.begin(), dataBuffer.begin() + dataLength);
        }
        return result;
    }
}

// Removes the subkey together with everything below it.
long DeleteRegistryTree(HKEY root, const char* subKey)
{
    return RegDeleteTreeA(root, subKey);
}

// There is no hive file to describe here; failures show only in the result codes.
std::string GetRegistryHiveError()
{
    return std::string();
}

} // namespace platform

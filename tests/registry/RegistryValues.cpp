/*
 * Wraps the platform registry calls for tests: a read returns its result code beside the data for
 * the test to judge, while a listing records an unexpected end as a test failure and still returns
 * the names gathered so far.
 */
#include "RegistryValues.h"

#include <gtest/gtest.h>

StoredValue Read(HKEY key, const char* name)
{
    StoredValue value{ERROR_SUCCESS, 0, std::string()};
    uint32_t size = 0;
    value.result = platform::QueryRegistryValue(key, name, &value.type, nullptr, &size);
    if (value.result == ERROR_SUCCESS)
    {
        // The call without a buffer only gets the size: for a 4-byte value, bytes grows to 4
        // before the second call fills it.
        value.bytes.resize(size);
        value.result = platform::QueryRegistryValue(key, name, &value.type, &value.bytes[0], &size);
        value.bytes.resize(size);
    }
    return value;
}

long Write(HKEY key, const char* name, uint32_t type, const std::string& bytes)
{
    return platform::SetRegistryValue(key, name, type, bytes.data(),
                                      static_cast<uint32_t>(bytes.size()));
}

std::vector<std::string> SubkeyNames(HKEY key)
{
    std::vector<std::string> names;
    std::string name;
    long result = ERROR_SUCCESS;
    for (uint32_t i = 0; (result = platform::EnumerateRegistryKey(key, i, &name)) == ERROR_SUCCESS;
         ++i)
    {
        names.push_back(name);
    }
    // Any code but success ends the loop, so this tells a finished listing from a failed one.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, result);
    return names;
}

std::vector<std::string> ValueNames(HKEY key)
{
    std::vector<std::string> names;
    std::string name;
    uint32_t type = 0;
    std::vector<unsigned char> data;
    long result = ERROR_SUCCESS;
    for (uint32_t i = 0;
         (result = platform::EnumerateRegistryValue(key, i, &name, &type, &data)) == ERROR_SUCCESS;
         ++i)
    {
        names.push_back(name);
    }
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, result);
    return names;
}

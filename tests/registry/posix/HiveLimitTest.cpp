// Our hive keeps the tree within the depth Windows documents, 512 levels below a root, which
// Wine does not enforce: a key below it is refused as Windows refuses it, and nothing of a path
// that would reach it is made.

#include "EnvironmentOverride.h"
#include "TempFolder.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// `levels` key names of one letter, separated by backslashes.
std::string Levels(int levels)
{
    std::string path = "d";
    for (int level = 1; level < levels; ++level)
    {
        path += "\\d";
    }
    return path;
}

TEST(HiveLimitTest, AKeyDeeperThan512LevelsIsRefusedAndNothingOnItsWayIsMade)
{
    TempFolder folder;
    EnvironmentOverride location("HWPROBE_REGISTRY", folder.Path("registry.sqlite").c_str());
    struct Case
    {
        const char* what;
        const char* from;
        int levels;
        long result;
    };
    const Case cases[] = {
        {"512 levels from the root at once", "", 512, ERROR_SUCCESS},
        {"one more below the deepest", "", 513, ERROR_INVALID_PARAMETER},
        {"a path that would end at level 600", "e", 599, ERROR_INVALID_PARAMETER},
        {"a path from a key below its limit", "f", 511, ERROR_SUCCESS},
        {"a path from a key past its limit", "g", 512, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HKEY from = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  platform::CreateRegistryKey(HKEY_CURRENT_USER, c.from, KEY_ALL_ACCESS, &from));
        const std::string path = Levels(c.levels);
        HKEY key = nullptr;
        EXPECT_EQ(c.result, platform::CreateRegistryKey(from, path.c_str(), KEY_ALL_ACCESS, &key));
        if (c.result == ERROR_SUCCESS)
        {
            EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        }
        // The refused path was not made, not even part of the way: its first key is only there
        // when an earlier case made it.
        const bool made = c.result == ERROR_SUCCESS || c.from[0] == '\0';
        EXPECT_EQ(made ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND,
                  platform::OpenRegistryKey(from, "d", KEY_READ, &key));
        if (made)
        {
            EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        }
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(from));
    }
}

} // namespace

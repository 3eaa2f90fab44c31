// Where the hive file goes, with which rights, and what happens with a file that is not a hive
// we can use: a clear error naming it, and the file left exactly as it was.

#include "EnvironmentOverride.h"
#include "HiveTestSupport.h"
#include "TempFolder.h"

#include "platform/DebugOutput.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>

namespace
{

const char* const KeyPath = "Software\\hwprobe-file";

unsigned Mode(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A working hive with one key and value, written and closed through the registry functions.
void MakeHive(const std::string& path)
{
    EnvironmentOverride location("HWPROBE_REGISTRY", path.c_str());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
    ASSERT_EQ(ERROR_SUCCESS, platform::SetRegistryValue(key, "Kept", REG_SZ, "yes", 4));
    ASSERT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
}

void RunSql(const std::string& path, const char* sql)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &connection));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(connection, sql, nullptr, nullptr, nullptr))
        << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

TEST(HiveFileTest, TheHiveGoesWhereTheEnvironmentSaysWithOnlyTheOwnersRights)
{
    TempFolder folder;
    const std::string home = folder.Path("home");
    const std::string xdg = folder.Path("xdg");
    const std::string chosen = folder.Path("chosen");
    const std::string chosenHive = chosen + "/deeper/my.hive";
    struct Case
    {
        const char* what;
        const char* hwprobeRegistry;
        const char* xdgConfigHome;
        std::string expected;
        std::string madeFolder;
    };
    const Case cases[] = {
        {"HWPROBE_REGISTRY first", chosenHive.c_str(), xdg.c_str(), chosenHive, chosen},
        {"then XDG_CONFIG_HOME", nullptr, xdg.c_str(), xdg + "/hwprobe/registry.sqlite", xdg},
        {"a relative XDG_CONFIG_HOME is ignored", nullptr, "relative",
         home + "/.config/hwprobe/registry.sqlite", home},
        {"then HOME", nullptr, nullptr, home + "/.config/hwprobe/registry.sqlite", home},
    };
    // Even with nothing masked out, neither the group nor others get any right.
    const mode_t previousMask = umask(0);
    EnvironmentOverride homeVariable("HOME", home.c_str());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EnvironmentOverride registryVariable("HWPROBE_REGISTRY", c.hwprobeRegistry);
        EnvironmentOverride xdgVariable("XDG_CONFIG_HOME", c.xdgConfigHome);
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
        EXPECT_EQ(0600u, Mode(c.expected));
        for (std::string made = c.expected.substr(0, c.expected.rfind('/'));
             made.size() >= c.madeFolder.size(); made = made.substr(0, made.rfind('/')))
        {
            EXPECT_EQ(0700u, Mode(made)) << made;
        }
        EXPECT_EQ(0, std::remove(c.expected.c_str()));
    }
    umask(previousMask);

    EnvironmentOverride noRegistry("HWPROBE_REGISTRY", nullptr);
    EnvironmentOverride noXdg("XDG_CONFIG_HOME", nullptr);
    EnvironmentOverride noHome("HOME", nullptr);
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_PATH_NOT_FOUND,
              platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
    EXPECT_NE(std::string::npos, platform::GetRegistryHiveError().find("HOME"));
}

void Capture(const char* text, void* context)
{
    static_cast<std::string*>(context)->append(text);
}

TEST(HiveFileTest, AFileThatIsNoUsableHiveIsRefusedByNameAndLeftAsItWas)
{
    std::mt19937 random(7);
    std::string garbage(4096, '\0');
    for (char& byte : garbage)
    {
        byte = static_cast<char>(random());
    }
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> make;
        long expected;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage", [&](const std::string& path) { WriteFile(path, garbage); }, ERROR_BADDB,
         "is not a registry hive"},
        {"a line of text", [](const std::string& path) { WriteFile(path, "not a hive\n"); },
         ERROR_BADDB, "is not a registry hive"},
        {"another program's database",
         [](const std::string& path)
         { RunSql(path, "CREATE TABLE t(x); INSERT INTO t VALUES(1)"); },
         ERROR_BADDB, "another program"},
        {"a hive of a newer version",
         [](const std::string& path)
         {
             MakeHive(path);
             RunSql(path, "PRAGMA user_version = 2");
         },
         ERROR_BADDB, "newer"},
        {"a read-only hive",
         [](const std::string& path)
         {
             MakeHive(path);
             chmod(path.c_str(), 0400);
         },
         ERROR_ACCESS_DENIED, "read-only"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string hive = folder.Path("registry.sqlite");
        c.make(hive);
        const std::string before = ReadWholeFile(hive);
        const unsigned modeBefore = Mode(hive);
        ASSERT_FALSE(before.empty());

        EnvironmentOverride location("HWPROBE_REGISTRY", hive.c_str());
        std::string output;
        platform::SetDebugOutputHandler(&Capture, &output);
        HKEY key = nullptr;
        EXPECT_EQ(c.expected,
                  platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
        EXPECT_EQ(c.expected,
                  platform::OpenRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_READ, &key));
        uint32_t size = 0;
        EXPECT_EQ(c.expected,
                  platform::QueryRegistryValue(HKEY_CURRENT_USER, "x", nullptr, nullptr, &size));
        platform::SetDebugOutputHandler(nullptr, nullptr);

        const std::string error = platform::GetRegistryHiveError();
        EXPECT_NE(std::string::npos, error.find(hive)) << error;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_NE(std::string::npos, output.find(error)) << output;
        EXPECT_EQ(before, ReadWholeFile(hive));
        EXPECT_EQ(modeBefore, Mode(hive));
    }
}

} // namespace

// Two processes writing the same hive at the same time, into the same key and creating the same
// subkeys: every call succeeds (one waits for the other's write lock) and nothing is lost.

#include "EnvironmentOverride.h"
#include "HiveTestSupport.h"
#include "TempFolder.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace
{

const int WritesPerWriter = 300;
const char* const SharedPath = "Software\\hwprobe-shared";

// Waits until `start` closes, then writes its half of the values into the shared key and
// creates subkeys that the other writer creates too. 0 when every call succeeded.
int WriteHalf(int writer, int start)
{
    char ready = 0;
    if (read(start, &ready, 1) != 0)
    {
        return 2;
    }
    HKEY shared = nullptr;
    if (platform::CreateRegistryKey(HKEY_CURRENT_USER, SharedPath, KEY_ALL_ACCESS, &shared) !=
        ERROR_SUCCESS)
    {
        return 3;
    }
    for (int i = 0; i < WritesPerWriter; ++i)
    {
        const int index = writer * WritesPerWriter + i;
        const std::string data = TestValueData(index);
        if (platform::SetRegistryValue(shared, TestValueName(index).c_str(), REG_BINARY,
                                       data.data(),
                                       static_cast<uint32_t>(data.size())) != ERROR_SUCCESS)
        {
            return 4;
        }
        HKEY common = nullptr;
        const std::string subKey = "Common\\Key" + std::to_string(i % 20);
        if (platform::CreateRegistryKey(shared, subKey.c_str(), KEY_ALL_ACCESS, &common) !=
                ERROR_SUCCESS ||
            platform::CloseRegistryKey(common) != ERROR_SUCCESS)
        {
            return 5;
        }
    }
    return platform::CloseRegistryKey(shared) == ERROR_SUCCESS ? 0 : 6;
}

TEST(HiveSharingTest, TwoProcessesWritingAtOnceLoseNothing)
{
    TempFolder folder;
    const std::string hive = folder.Path("registry.sqlite");
    EnvironmentOverride location("HWPROBE_REGISTRY", hive.c_str());

    int start[2];
    ASSERT_EQ(0, pipe(start));
    pid_t writers[2];
    for (int writer = 0; writer < 2; ++writer)
    {
        writers[writer] = StartChild(
            [&]
            {
                close(start[1]);
                return WriteHalf(writer, start[0]);
            });
        ASSERT_GT(writers[writer], 0);
    }
    // Both are waiting on the pipe: closing it starts them together, on a hive neither has made.
    close(start[0]);
    close(start[1]);
    for (pid_t writer : writers)
    {
        EXPECT_EQ(0, WaitForChild(writer));
    }

    EXPECT_EQ("ok", IntegrityCheck(hive));
    HKEY shared = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              platform::OpenRegistryKey(HKEY_CURRENT_USER, SharedPath, KEY_READ, &shared));
    for (int index = 0; index < 2 * WritesPerWriter; ++index)
    {
        const std::string expected = TestValueData(index);
        std::string data(expected.size(), '\0');
        uint32_t size = static_cast<uint32_t>(data.size());
        EXPECT_EQ(ERROR_SUCCESS, platform::QueryRegistryValue(shared, TestValueName(index).c_str(),
                                                              nullptr, &data[0], &size))
            << index;
        EXPECT_EQ(expected, data) << index;
    }
    std::string name;
    EXPECT_EQ(ERROR_SUCCESS, platform::EnumerateRegistryKey(shared, 0, &name));
    EXPECT_EQ("Common", name);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, platform::EnumerateRegistryKey(shared, 1, &name));
    HKEY common = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(shared, "Common", KEY_READ, &common));
    EXPECT_EQ(ERROR_SUCCESS, platform::EnumerateRegistryKey(common, 19, &name));
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, platform::EnumerateRegistryKey(common, 20, &name));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(common));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(shared));
}

// Another program holds the write lock of a hive that has no contents yet, as a second writer does
// while it opens the same fresh file, and lets it go a moment later. Opening the hive for writing
// waits for it: SQLite answers the switch to its write-ahead log "busy" at once there, without
// waiting, as it would deadlock two readers that both want to write.
TEST(HiveSharingTest, OpeningAFreshHiveWaitsForAnotherWriterOfIt)
{
    TempFolder folder;
    const std::string hive = folder.Path("registry.sqlite");
    EnvironmentOverride location("HWPROBE_REGISTRY", hive.c_str());
    const int made = open(hive.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    ASSERT_GE(made, 0);
    close(made);

    int locked[2];
    ASSERT_EQ(0, pipe(locked));
    const pid_t holder = StartChild(
        [&]
        {
            close(locked[0]);
            sqlite3* connection = nullptr;
            if (sqlite3_open_v2(hive.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) !=
                    SQLITE_OK ||
                sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            {
                return 2;
            }
            close(locked[1]);
            usleep(300 * 1000);
            const int ended = sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(connection);
            return ended == SQLITE_OK ? 0 : 3;
        });
    ASSERT_GT(holder, 0);
    close(locked[1]);
    char ignored = 0;
    ASSERT_EQ(0, read(locked[0], &ignored, 1)); // the holder has the lock
    close(locked[0]);

    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS,
              platform::CreateRegistryKey(HKEY_CURRENT_USER, SharedPath, KEY_ALL_ACCESS, &key));
    EXPECT_EQ(0, WaitForChild(holder));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
    EXPECT_EQ("ok", IntegrityCheck(hive));
}

} // namespace

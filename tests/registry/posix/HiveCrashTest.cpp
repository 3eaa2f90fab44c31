// A writer killed with SIGKILL at random points, again and again, until it has written 1000
// values: after every kill the hive must be sound and hold every write the writer saw succeed.

#include "EnvironmentOverride.h"
#include "HiveTestSupport.h"
#include "TempFolder.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{

const int Writes = 1000;
const char* const KeyPath = "Software\\hwprobe-crash";

// Writes the values from `first` on, each in its own transaction, and tells `report` the index
// of each once its write has returned.
int WriteValues(int first, int report)
{
    HKEY key = nullptr;
    if (platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
    {
        return 2;
    }
    for (int i = first; i < Writes; ++i)
    {
        const std::string data = TestValueData(i);
        if (platform::SetRegistryValue(key, TestValueName(i).c_str(), REG_BINARY, data.data(),
                                       static_cast<uint32_t>(data.size())) != ERROR_SUCCESS)
        {
            return 3;
        }
        if (write(report, &i, sizeof i) != sizeof i)
        {
            return 4;
        }
    }
    return platform::CloseRegistryKey(key) == ERROR_SUCCESS ? 0 : 5;
}

// Every reported value is there and whole. The writer writes in index order, so besides them
// only the write it did not live to report may be there, and then only whole.
void ExpectIntact(const std::set<int>& reported)
{
    HKEY key = nullptr;
    const long opened = platform::OpenRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_READ, &key);
    if (reported.empty() && opened == ERROR_FILE_NOT_FOUND)
    {
        return;
    }
    ASSERT_EQ(ERROR_SUCCESS, opened);
    const int last = reported.empty() ? 0 : *reported.rbegin() + 1;
    for (int index = 0; index <= last; ++index)
    {
        const std::string expected = TestValueData(index);
        std::string data(expected.size() + 1, '\0');
        uint32_t size = static_cast<uint32_t>(data.size());
        uint32_t type = 0;
        const long result =
            platform::QueryRegistryValue(key, TestValueName(index).c_str(), &type, &data[0], &size);
        if (result == ERROR_FILE_NOT_FOUND && reported.count(index) == 0)
        {
            continue;
        }
        ASSERT_EQ(ERROR_SUCCESS, result) << "write " << index;
        data.resize(size);
        EXPECT_EQ(expected, data) << "write " << index;
        EXPECT_EQ(uint32_t{REG_BINARY}, type) << "write " << index;
    }
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
}

class HiveCrashTest : public ::testing::Test
{
protected:
    TempFolder folder;
    const std::string hive = folder.Path("registry.sqlite");
    EnvironmentOverride location{"HWPROBE_REGISTRY", hive.c_str()};
};

TEST_F(HiveCrashTest, AKilledWriterLosesNoReportedWriteAndLeavesASoundHive)
{
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> reportsBeforeKill(0, 60);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);

    std::set<int> reported;
    int killed = 0;
    int next = 0;
    while (next < Writes)
    {
        int pipeEnds[2];
        ASSERT_EQ(0, pipe(pipeEnds));
        // The parent holds no key open here, so the child starts with no connection of ours.
        const pid_t child = StartChild(
            [&]
            {
                close(pipeEnds[0]);
                return WriteValues(next, pipeEnds[1]);
            });
        ASSERT_GT(child, 0);
        close(pipeEnds[1]);
        int index = 0;
        for (int wanted = reportsBeforeKill(random);
             wanted > 0 && read(pipeEnds[0], &index, sizeof index) == sizeof index; --wanted)
        {
            reported.insert(index);
        }
        // Lands anywhere in what follows: opening the hive, a transaction, its commit.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        while (read(pipeEnds[0], &index, sizeof index) == sizeof index)
        {
            reported.insert(index);
        }
        close(pipeEnds[0]);
        const int status = WaitForChild(child);
        ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << "writer status " << status;
        killed += status != 0;

        ASSERT_EQ("ok", IntegrityCheck(hive));
        ExpectIntact(reported);
        if (HasFatalFailure() || HasNonfatalFailure())
        {
            return;
        }
        next = reported.empty() ? 0 : *reported.rbegin() + 1;
    }
    EXPECT_GT(killed, 0);
    EXPECT_EQ(static_cast<size_t>(Writes), reported.size());
}

} // namespace

// Writers killed with SIGKILL at random points, again and again: after every kill the hive must
// be sound and hold every write the writer saw succeed, and of a save of a whole parameter list
// either every value or none.

#include "EnvironmentOverride.h"
#include "HiveTestSupport.h"
#include "TempFolder.h"

#include "parameters/ParameterList.h"
#include "parameters/RegConfigWriter.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <sys/stat.h>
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

bool Exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

class HiveCrashTest : public ::testing::Test
{
protected:
    // The hive is sound after a kill. A writer killed before it made the file leaves none,
    // which is sound too as long as it had reported nothing.
    void ExpectSound(bool reportedAny)
    {
        if (!reportedAny && !Exists(hive))
        {
            return;
        }
        EXPECT_EQ("ok", IntegrityCheck(hive));
    }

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
    // The first writer dies at once, most likely before it has made the file.
    for (bool first = true; next < Writes; first = false)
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
        for (int wanted = first ? 0 : reportsBeforeKill(random);
             wanted > 0 && read(pipeEnds[0], &index, sizeof index) == sizeof index; --wanted)
        {
            reported.insert(index);
        }
        // Lands anywhere in what follows: opening the hive, a transaction, its commit.
        std::this_thread::sleep_for(
            std::chrono::microseconds(first ? 0 : delayMicroseconds(random)));
        kill(child, SIGKILL);
        while (read(pipeEnds[0], &index, sizeof index) == sizeof index)
        {
            reported.insert(index);
        }
        close(pipeEnds[0]);
        const int status = WaitForChild(child);
        ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << "writer status " << status;
        killed += status != 0;

        ExpectSound(!reported.empty());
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

const char* const SaveParent = "Software\\hwprobe-crash-save";
const int SavedValues = 50;
const int Saves = 1000;

// Saves a list of SavedValues integers, all set to the save's number, again and again from
// save `first` on, and tells `report` the number of each save once it has returned.
int SaveLists(int first, int report)
{
    int values[SavedValues];
    ParameterList list;
    list.SetName("Game");
    for (int i = 0; i < SavedValues; ++i)
    {
        list.AddInt(i, ("Value" + std::to_string(i)).c_str(), "", &values[i], nullptr);
    }
    for (int save = first; save < Saves; ++save)
    {
        for (int& value : values)
        {
            value = save;
        }
        Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, SaveParent, &list);
        if (write(report, &save, sizeof save) != sizeof save)
        {
            return 4;
        }
    }
    return 0;
}

// The number of the save the list's key holds: -1 when there is no key, -2 when its values are
// missing or come from different saves.
int SavedGeneration()
{
    HKEY key = nullptr;
    const std::string path = std::string(SaveParent) + "\\Game";
    if (platform::OpenRegistryKey(HKEY_CURRENT_USER, path.c_str(), KEY_READ, &key) != ERROR_SUCCESS)
    {
        return -1;
    }
    std::set<std::string> found;
    for (int i = 0; i < SavedValues; ++i)
    {
        char text[32] = {};
        uint32_t size = sizeof text - 1;
        if (platform::QueryRegistryValue(key, ("Value" + std::to_string(i)).c_str(), nullptr, text,
                                         &size) == ERROR_SUCCESS)
        {
            found.insert(text);
        }
        else
        {
            found.insert("(none)");
        }
    }
    platform::CloseRegistryKey(key);
    return found.size() == 1 && *found.begin() != "(none)" ? std::stoi(*found.begin()) : -2;
}

TEST_F(HiveCrashTest, AKilledSaveLeavesEveryValueOfTheSaveOrNone)
{
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 300000);

    int lastReported = -1;
    int killed = 0;
    for (int round = 0; round < 25 && lastReported + 1 < Saves; ++round)
    {
        int pipeEnds[2];
        ASSERT_EQ(0, pipe(pipeEnds));
        const pid_t child = StartChild(
            [&]
            {
                close(pipeEnds[0]);
                return SaveLists(lastReported + 1, pipeEnds[1]);
            });
        ASSERT_GT(child, 0);
        close(pipeEnds[1]);
        // Lands anywhere in a save: its key, one of its values, its commit.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int save = 0;
        while (read(pipeEnds[0], &save, sizeof save) == sizeof save)
        {
            lastReported = save;
        }
        close(pipeEnds[0]);
        const int status = WaitForChild(child);
        ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << "writer status " << status;
        killed += status != 0;

        ExpectSound(lastReported >= 0);
        // The last save it reported, or the one it was killed in if that got to its commit.
        const int generation = SavedGeneration();
        EXPECT_NE(-2, generation) << "round " << round << ": values of different saves";
        if (lastReported >= 0)
        {
            EXPECT_TRUE(generation == lastReported || generation == lastReported + 1)
                << "round " << round << ": save " << generation << " after " << lastReported;
        }
        if (HasFailure())
        {
            return;
        }
    }
    EXPECT_GT(killed, 0);
}

} // namespace

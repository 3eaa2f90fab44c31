// A batch of registry calls on our hive is one change: it stands whole when the outermost batch
// commits, and otherwise leaves nothing. (A full disk and a killed save: HiveFileTest and
// HiveCrashTest.)

#include "EnvironmentOverride.h"
#include "TempFolder.h"

#include "platform/Registry.h"
#include "platform/RegistryBatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

const char* const KeyPath = "Software\\hwprobe-batch";

// Makes the key and writes two values into it, the second through a handle that `refuse`
// closes first when asked to.
void WriteTwo(bool refuse)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              platform::CreateRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_ALL_ACCESS, &key));
    EXPECT_EQ(ERROR_SUCCESS, platform::SetRegistryValue(key, "One", REG_SZ, "1", 2));
    HKEY second = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(key, nullptr, KEY_ALL_ACCESS, &second));
    if (refuse)
    {
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(second));
    }
    EXPECT_EQ(refuse ? ERROR_INVALID_HANDLE : ERROR_SUCCESS,
              platform::SetRegistryValue(second, "Two", REG_SZ, "2", 2));
    if (!refuse)
    {
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(second));
    }
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
}

TEST(HiveBatchTest, ABatchStandsWholeWhenCommittedAndLeavesNothingOtherwise)
{
    struct Case
    {
        const char* what;
        std::function<long()> run;
        long committed;
        // The values the key holds afterwards; none means no key either.
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"committed",
         []
         {
             platform::RegistryBatch batch;
             WriteTwo(false);
             return batch.Commit();
         },
         ERROR_SUCCESS,
         {"One", "Two"}},
        {"ended without Commit",
         []
         {
             platform::RegistryBatch batch;
             WriteTwo(false);
             return ERROR_SUCCESS;
         },
         ERROR_SUCCESS,
         {}},
        {"an inner batch ended without Commit",
         []
         {
             platform::RegistryBatch outer;
             {
                 platform::RegistryBatch inner;
                 WriteTwo(false);
             }
             return outer.Commit();
         },
         ERROR_CANCELLED,
         {}},
        {"an inner batch committed",
         []
         {
             platform::RegistryBatch outer;
             {
                 platform::RegistryBatch inner;
                 WriteTwo(false);
                 EXPECT_EQ(ERROR_SUCCESS, inner.Commit());
             }
             return outer.Commit();
         },
         ERROR_SUCCESS,
         {"One", "Two"}},
        // A call refused for its own reasons, not the hive's, leaves the others standing.
        {"a refused call inside",
         []
         {
             platform::RegistryBatch batch;
             WriteTwo(true);
             return batch.Commit();
         },
         ERROR_SUCCESS,
         {"One"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        EnvironmentOverride location("HWPROBE_REGISTRY", folder.Path("registry.sqlite").c_str());
        EXPECT_EQ(c.committed, c.run());

        HKEY key = nullptr;
        const long opened = platform::OpenRegistryKey(HKEY_CURRENT_USER, KeyPath, KEY_READ, &key);
        ASSERT_EQ(c.values.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS, opened);
        if (opened != ERROR_SUCCESS)
        {
            continue;
        }
        std::vector<std::string> values;
        std::string name;
        uint32_t type = 0;
        std::vector<unsigned char> data;
        for (uint32_t i = 0;
             platform::EnumerateRegistryValue(key, i, &name, &type, &data) == ERROR_SUCCESS; ++i)
        {
            values.push_back(name);
        }
        EXPECT_EQ(c.values, values);
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
    }
}

} // namespace

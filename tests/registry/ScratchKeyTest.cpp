/*
 * Gives each test a newly named key and ends by proving it gone: the handle is closed, the tree
 * deleted by path, and reopening that path must fail.
 */
#include "ScratchKeyTest.h"

#include <random>

void ScratchKeyTest::SetUp()
{
    // The random number keeps runs side by side from sharing a key.
    path = "Software\\hwprobe-test-" + std::to_string(std::random_device()()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(ERROR_SUCCESS, platform::CreateRegistryKey(HKEY_CURRENT_USER, path.c_str(),
                                                         KEY_ALL_ACCESS, &scratch));
}

void ScratchKeyTest::TearDown()
{
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(scratch));
    EXPECT_EQ(ERROR_SUCCESS, platform::DeleteRegistryTree(HKEY_CURRENT_USER, path.c_str()));
    HKEY gone = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              platform::OpenRegistryKey(HKEY_CURRENT_USER, path.c_str(), KEY_READ, &gone));
}

HKEY ScratchKeyTest::Create(const char* subKey, uint32_t* disposition)
{
    HKEY key = nullptr;
    // ASSERT_EQ cannot be used in a function returning a value.
    EXPECT_EQ(ERROR_SUCCESS,
              platform::CreateRegistryKey(scratch, subKey, KEY_ALL_ACCESS, &key, disposition))
        << subKey;
    return key;
}

// Points the registry functions at a hive file of this test program's own, in a temporary
// folder, instead of the user's.

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

class PrivateHive : public ::testing::Environment
{
public:
    void SetUp() override { setenv("HWPROBE_REGISTRY", folder.Path("registry.sqlite").c_str(), 1); }
    void TearDown() override { unsetenv("HWPROBE_REGISTRY"); }

private:
    TempFolder folder;
};

::testing::Environment* const privateHive = ::testing::AddGlobalTestEnvironment(new PrivateHive);

} // namespace

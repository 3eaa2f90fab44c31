// What the command's registry side tells a person when the registry refuses: a sentence naming
// the key, saying what is wrong and what to do, never a bare error number. (What it says of a
// hive file it cannot use: BadHive.cmake.)

#include "tools/hwprobe/RegistryCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

TEST(RegistryCommands, ARefusedKeyIsExplainedInASentenceNamingIt)
{
    const std::string missing = "Software\\hwprobe-command-test\\missing";
    const std::string longName(257, 'k');
    // Wine refuses a path of more than 260 characters before it looks at its names.
    const std::string longPath = "Software\\" + longName;
    struct Case
    {
        const char* what;
        std::function<int()> run;
        std::string key;
        const char* reason;
    };
    const Case cases[] = {
        {"show of a missing key", [&] { return ShowConfig("HKCU\\" + missing); }, missing,
         "there is no such key; check its name"},
        {"export of a missing key", [&] { return ExportConfigAsReg("HKCU\\" + missing, ""); },
         missing, "there is no such key; check its name"},
        {"show of a key name of 257 characters", [&] { return ShowConfig("HKCU\\" + longName); },
         longName, "a name in it is longer than the registry allows"},
        {"show of a key path of 266 characters", [&] { return ShowConfig("HKCU\\" + longPath); },
         longPath, "longer than the registry allows"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(1, c.run());
        const std::string printed = ::testing::internal::GetCapturedStdout();
        const std::string error = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ("", printed);
        EXPECT_EQ(0u, error.find("hwprobe: cannot read HKEY_CURRENT_USER\\" + c.key + ": "))
            << error;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_EQ(std::string::npos, error.find("registry error")) << error;
    }
}

} // namespace

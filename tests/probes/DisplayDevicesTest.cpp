// display.tst on Windows: the display devices' keys hang together, and the outputs offer the
// desktop's resolution as the system states it elsewhere.

#include "../adapterscan/DumpedResults.h"
#include "../adapterscan/PluginModule.h"

#include "platform/ProgramPath.h"
#include "results/ResultDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <set>
#include <string>

namespace
{

using ::testing::Contains;
using ::testing::StartsWith;

// Key("connector", 0, "mode") gives "display/connector/0/mode"; indexes count from 0.
std::string Key(const char* kind, size_t index, const char* field)
{
    return std::string("display/") + kind + "/" + std::to_string(index) + "/" + field;
}

TEST(DisplayDevicesTest, OutputsBelongToAdaptersAndOfferTheDesktopMode)
{
    Detection::ResultDatabase db;
    PluginModule display(platform::GetProgramDirectory() + "display.tst");
    display.RunFirstTest(&db);
    const DumpedResults results(db);

    const uint32_t adapters = db.GetULong("display/numadapters", 0);
    const uint32_t outputs = db.GetULong("display/numconnectors", 0);
    // Without at least one of each, the loops below would check nothing, so the test stops here.
    ASSERT_GE(adapters, 1u);
    ASSERT_GE(outputs, 1u);
    for (size_t a = 0; a < adapters; ++a)
    {
        EXPECT_EQ(1u, results.values.count(Key("adapter", a, "name"))) << "adapter " << a;
    }

    // The primary monitor's size, written in the form of the mode values, such as "1920x1080".
    const std::string desktop = std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                                std::to_string(GetSystemMetrics(SM_CYSCREEN));
    // The whole value must match, so a zero size, a leading zero or a trailing refresh rate fails.
    const std::regex modeForm("[1-9][0-9]*x[1-9][0-9]*");
    std::set<std::string> allModes;
    for (size_t c = 0; c < outputs; ++c)
    {
        SCOPED_TRACE("output " + std::to_string(c));
        EXPECT_THAT(db.GetString(Key("connector", c, "name").c_str(), 0).c_str(),
                    StartsWith("\\\\.\\DISPLAY"));
        // The value is an index into the adapters, so it must stay below their count.
        EXPECT_LT(db.GetULong(Key("connector", c, "adapter").c_str(), 0), adapters);
        const auto modes = results.values.find(Key("connector", c, "mode"));
        // An output may list no modes; its name and adapter have been checked by now.
        if (modes == results.values.end())
        {
            continue;
        }
        // The set drops repeats, so equal sizes mean that no mode is listed twice.
        const std::set<std::string> distinct(modes->second.begin(), modes->second.end());
        EXPECT_EQ(distinct.size(), modes->second.size());
        for (const std::string& mode : modes->second)
        {
            EXPECT_TRUE(std::regex_match(mode, modeForm)) << mode;
        }
        const auto preferred = results.values.find(Key("connector", c, "preferredmode"));
        if (preferred != results.values.end())
        {
            // A preferred mode is optional, but once stated it must be among the output's own
            // modes.
            EXPECT_THAT(modes->second, Contains(preferred->second.at(0)));
        }
        allModes.insert(distinct.begin(), distinct.end());
    }
    // Checked over all outputs together, because the desktop size belongs to the primary monitor
    // and nothing here tells which output drives it.
    EXPECT_THAT(allModes, Contains(desktop));
}

} // namespace

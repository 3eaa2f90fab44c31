// display.tst without a usable adapter survey beside it: the failure is a clear exception.

#include "PluginModule.h"

#include "detection/DetectionFailedException.h"
#include "platform/ProgramPath.h"
#include "results/ResultDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

// A copy of display.tst in a folder of its own below the build tree's scenarios.
std::string ScenarioPlugin(const char* scenario)
{
    const std::string separator(1, platform::PathSeparator());
    return platform::GetProgramDirectory() + ".." + separator + "scenarios" + separator + scenario +
           separator + "display.tst";
}

std::string FailureOf(const char* scenario, Detection::ResultDatabase& db)
{
    PluginModule display(ScenarioPlugin(scenario));
    try
    {
        display.RunFirstTest(&db);
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        return failure.GetErrorMsg();
    }
    ADD_FAILURE() << "no exception from " << scenario;
    return std::string();
}

TEST(DisplayPluginTest, MissingSurveyLibraryIsADetectionFailure)
{
    Detection::ResultDatabase db;
    const std::string message = FailureOf("display-without-survey", db);
    EXPECT_THAT(message, HasSubstr("cannot load the adapter survey"));
    EXPECT_THAT(message, HasSubstr(ADAPTERSCAN_FILE_NAME));
    // The survey wrote nothing; the display devices the probe lists itself may be there.
    EXPECT_THAT(std::string(db.Dump().c_str()), Not(HasSubstr("directx/")));
}

TEST(DisplayPluginTest, SurveyWithoutRunIsADetectionFailure)
{
    Detection::ResultDatabase db;
    const std::string message = FailureOf("display-survey-without-run", db);
    EXPECT_THAT(message, HasSubstr("has no export Run"));
    EXPECT_THAT(message, HasSubstr(ADAPTERSCAN_FILE_NAME));
    // The survey wrote nothing; the display devices the probe lists itself may be there.
    EXPECT_THAT(std::string(db.Dump().c_str()), Not(HasSubstr("directx/")));
}

} // namespace

// The bundled display.tst where there is no Direct3D 9: it finds the survey and records nothing.

#include "PluginModule.h"

#include "platform/ProgramPath.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

namespace
{

TEST(DisplayPluginNoDirect3DTest, SurveyRunsAndWritesNothing)
{
    Detection::ResultDatabase db;
    PluginModule display(platform::GetProgramDirectory() + "display.tst");
    display.RunFirstTest(&db);
    EXPECT_EQ("", db.Dump());
}

} // namespace

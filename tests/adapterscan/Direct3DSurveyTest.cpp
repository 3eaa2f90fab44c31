// The adapter survey against the system's Direct3D 9 (on this project's machines Wine's, drawing
// through Mesa under Xvfb): the library through its export, and the display probe that loads it.

#include "DumpedResults.h"
#include "PluginModule.h"

#include "platform/Module.h"
#include "platform/ProgramPath.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// The nine identity keys below directx/d3dadapter/0/. The test expects one value under each, so a
// key missing here goes unchecked.
const char* const IdentityKeys[] = {"driver",
                                    "driverversionlowpart",
                                    "driverversionhighpart",
                                    "description",
                                    "vendorid",
                                    "deviceid",
                                    "subsysid",
                                    "revision",
                                    "whqllevel"};
// Six parallel lists: value i of each one describes the same display mode, so their counts must
// agree.
const char* const ModeKeys[] = {"modes",     "modes/width",       "modes/height",
                                "modes/bpp", "modes/refreshrate", "modes/format"};

// Wine's Direct3D 9 needs a display, and a Wine session started without one keeps none.
const char* const NoDirect3D = "no Direct3D 9: run under xvfb-run, with no wineserver left "
                               "running from a session without a display";

// Runs the library's Run, looked up by name as any caller does.
void RunSurvey(Detection::ResultDatabase& db)
{
    // The two parts are joined without a separator, so the program directory has to end in one.
    const std::string path = platform::GetProgramDirectory() + ADAPTERSCAN_FILE_NAME;
    platform::ModuleHandle library = platform::LoadModule(path.c_str());
    // A failed ASSERT leaves this helper, not the test that called it. The caller then goes on
    // with an empty database and stops at its own check of the adapter count.
    ASSERT_NE(nullptr, library) << path;
    using RunFunction = int (*)(Detection::IResultDatabase*);
    const auto run = reinterpret_cast<RunFunction>(platform::FindModuleSymbol(library, "Run"));
    ASSERT_NE(nullptr, run);
    EXPECT_EQ(0, run(&db));
    platform::UnloadModule(library);
}

TEST(Direct3DSurveyTest, RunRecordsTheFirstAdapter)
{
    Detection::ResultDatabase db;
    RunSurvey(db);

    // The head of the dump, for whoever reads the log.
    const vek::BasicString dump = db.Dump();
    const std::string text(dump.data(), dump.size());
    // Prints up to the end of the line with the first "/modes" key. If there is none, npos + 1
    // wraps to 0 and the first line is printed instead.
    std::printf("%s\n", text.substr(0, text.find('\n', text.find("/modes\t") + 1)).c_str());

    // Everything below reads adapter 0, so the test ends here when no count was recorded.
    ASSERT_EQ(1u, db.GetCount("directx/numd3dadapters")) << NoDirect3D;
    EXPECT_GE(db.GetULong("directx/numd3dadapters", 0), 1u);
    for (const char* key : IdentityKeys)
    {
        EXPECT_EQ(1u, db.GetCount("directx/d3dadapter/0/%s", key)) << key;
    }

    // The count of the text list sets the length the five number lists are held to.
    const uint32_t modes = db.GetCount("directx/d3dadapter/0/modes");
    EXPECT_GT(modes, 0u);
    for (const char* key : ModeKeys)
    {
        EXPECT_EQ(modes, db.GetCount("directx/d3dadapter/0/%s", key)) << key;
    }
    for (uint32_t i = 0; i < modes; ++i)
    {
        const uint32_t bpp = db.GetULong("directx/d3dadapter/0/modes/bpp", i);
        char expected[64];
        // Rebuilds the text from four number lists, for example "1024x768x32 85Hz", so a list that
        // is out of step with the others shows up.
        std::snprintf(expected, sizeof(expected), "%ux%ux%u %uHz",
                      db.GetULong("directx/d3dadapter/0/modes/width", i),
                      db.GetULong("directx/d3dadapter/0/modes/height", i), bpp,
                      db.GetULong("directx/d3dadapter/0/modes/refreshrate", i));
        EXPECT_EQ(expected, db.GetString("directx/d3dadapter/0/modes", i)) << i;
        // 23 is D3DFMT_R5G6B5, the 16-bit format, and 22 is D3DFMT_X8R8G8B8, the 32-bit one.
        EXPECT_EQ(bpp == 16 ? 23u : 22u, db.GetULong("directx/d3dadapter/0/modes/format", i));
    }

    const DumpedResults results(db);
    EXPECT_EQ("true", db.GetString("directx/d3dadapter/0/checkdevicetype/1/22/21", 0));
    // One device type answer, fifteen format answers and four depth matches make up the 20 keys of
    // the pair with adapter format 22.
    EXPECT_EQ(20u, results.CountKeysUnder("directx/d3dadapter/0/checkdevicetype/1/22/") +
                       results.CountKeysUnder("directx/d3dadapter/0/checkdeviceformat/1/22/") +
                       results.CountKeysUnder("directx/d3dadapter/0/checkdepthstencilmatch/1/22/"));
    EXPECT_EQ(65u, results.CountKeysUnder("directx/d3dadapter/0/caps/"));
    EXPECT_EQ(0u, db.GetULong("directx/d3dadapter/0/caps/adapterordinal", 0));
    EXPECT_EQ(1u, db.GetULong("directx/d3dadapter/0/caps/devicetype", 0));
}

TEST(Direct3DSurveyTest, DisplayProbeRecordsTheAdapters)
{
    Detection::ResultDatabase db;
    PluginModule display(platform::GetProgramDirectory() + "display.tst");
    // The probe has to load the survey library itself, so these keys show that the results also
    // arrive by that route.
    display.RunFirstTest(&db);

    ASSERT_EQ(1u, db.GetCount("directx/numd3dadapters")) << NoDirect3D;
    EXPECT_GE(db.GetULong("directx/numd3dadapters", 0), 1u);
    EXPECT_EQ(65u, DumpedResults(db).CountKeysUnder("directx/d3dadapter/0/caps/"));
}

} // namespace

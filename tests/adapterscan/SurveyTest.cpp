// The survey against a scripted Direct3D 9: what it writes, in which order, and what it skips.

#include "FakeDirect3D9.h"
#include "RecordingDatabase.h"
#include "adapterscan/AdapterSurvey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

namespace
{

// `format` is what the mode itself reports. The format it is listed under is chosen where it is
// put into the fake's map.
D3DDISPLAYMODE Mode(UINT width, UINT height, UINT refreshRate, D3DFORMAT format)
{
    D3DDISPLAYMODE mode;
    mode.Width = width;
    mode.Height = height;
    mode.RefreshRate = refreshRate;
    mode.Format = format;
    return mode;
}

// Each test gets a new fixture, and with it an empty database and a fake without failures. The
// survey takes a plain creation function, which has no access to the fixture, so the fake reaches
// it through the static `current`.
class SurveyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The statics outlive a fixture, so without this `current` would still point to an earlier
        // test's fake.
        current = &d3d;
        askedVersion = 0;
    }

    // Runs the survey on `current` (the fake unless a test clears it) into db.
    void Survey()
    {
        // The result is 0 even when no Direct3D object could be created.
        EXPECT_EQ(0, AdapterScan::Survey(&Create, &db));
        // SetUp leaves 0 here, so this also proves that the survey called Create.
        EXPECT_EQ(31u, askedVersion);
        // An object that was handed out must be released exactly once. The count adds up in d3d,
        // so a test can use this helper once.
        EXPECT_EQ(current != nullptr ? 1 : 0, d3d.releases);
    }

    // Two modes in the 16-bit format and three in the 32-bit one. The last has refresh rate 0,
    // which has to be written like any other value.
    void GiveFiveModes()
    {
        d3d.modes[D3DFMT_R5G6B5] = {Mode(640, 480, 60, D3DFMT_R5G6B5),
                                    Mode(800, 600, 75, D3DFMT_R5G6B5)};
        d3d.modes[D3DFMT_X8R8G8B8] = {Mode(1024, 768, 85, D3DFMT_X8R8G8B8),
                                      Mode(1280, 1024, 60, D3DFMT_X8R8G8B8),
                                      Mode(1600, 1200, 0, D3DFMT_X8R8G8B8)};
    }

    // Stands in for the system's creation function. Returning null plays a system without Direct3D
    // 9.
    static IDirect3D9* Create(UINT sdkVersion)
    {
        askedVersion = sdkVersion;
        return current;
    }

    // Set before the survey runs; the survey gets whatever it points to at that moment.
    static FakeDirect3D9* current;
    static UINT askedVersion;

    FakeDirect3D9 d3d;
    RecordingDatabase db;
};

FakeDirect3D9* SurveyTest::current = nullptr;
UINT SurveyTest::askedVersion = 0;

// One value is added to each of these lists for every mode that could be enumerated.
const char* const ModeKeys[] = {"modes",     "modes/width",       "modes/height",
                                "modes/bpp", "modes/refreshrate", "modes/format"};

TEST_F(SurveyTest, WithoutDirect3DNothingIsWritten)
{
    // Must come before Survey(), since Create hands out the pointer during the run.
    current = nullptr;
    Survey();
    EXPECT_THAT(db.adds, IsEmpty());
}

TEST_F(SurveyTest, NoAdaptersWritesOnlyTheCount)
{
    d3d.adapterCount = 0;
    Survey();
    // A count of 0 is still written, which sets a system without adapters apart from one without
    // Direct3D 9, where nothing is.
    EXPECT_THAT(db.adds, ElementsAre("directx/numd3dadapters=0"));
    EXPECT_THAT(d3d.queries, IsEmpty());
}

TEST_F(SurveyTest, EveryAdapterIsSurveyedUnderItsOwnOrdinal)
{
    d3d.adapterCount = 2;
    GiveFiveModes();
    Survey();

    // The count comes first and belongs to no adapter, hence the 1 in the sum below.
    EXPECT_EQ("directx/numd3dadapters=2", db.adds.at(0));
    const std::vector<std::string> first = db.AddsUnder("directx/d3dadapter/0/");
    const std::vector<std::string> second = db.AddsUnder("directx/d3dadapter/1/");
    ASSERT_EQ(first.size(), second.size());
    // Shows that no key falls outside the two adapters' own prefixes.
    EXPECT_EQ(db.adds.size(), 1 + first.size() + second.size());
    // The fake describes every ordinal alike, so the two surveys must be equal once their prefixes
    // are cut off. That holds for caps/adapterordinal too, because it is copied from the caps and
    // not from the loop.
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].substr(std::strlen("directx/d3dadapter/0/")),
                  second[i].substr(std::strlen("directx/d3dadapter/1/")));
    }
    // Equal results alone would also come from asking about adapter 0 twice; the log shows that
    // ordinal 1 was really used.
    EXPECT_THAT(d3d.queries, Contains("GetAdapterIdentifier 1 0"));
    EXPECT_THAT(d3d.queries, Contains("GetDeviceCaps 1 1"));
}

TEST_F(SurveyTest, IdentityKeysFollowTheIdentifierInTableOrder)
{
    std::strcpy(d3d.identifier.Driver, "fake.dll");
    std::strcpy(d3d.identifier.Description, "Fake Adapter 9000");
    // Filled in although no key for it is expected among the nine.
    std::strcpy(d3d.identifier.DeviceName, "\\\\.\\DISPLAY1");
    // The high half has its top bit set, so it must come out unsigned.
    d3d.identifier.DriverVersion.QuadPart =
        static_cast<LONGLONG>((UINT64_C(0x8006000E) << 32) | UINT64_C(0x00010203));
    d3d.identifier.VendorId = 0x10DE;
    d3d.identifier.DeviceId = 0x1234;
    // All bits set, so a signed conversion would print -1 in place of 4294967295.
    d3d.identifier.SubSysId = 0xFFFFFFFF;
    d3d.identifier.Revision = 0xA1;
    d3d.identifier.WHQLLevel = 1;
    Survey();

    // The second number is the flags argument, which must be 0.
    EXPECT_EQ("GetAdapterIdentifier 0 0", d3d.queries.at(0));
    // Entry 0 is the adapter count, so the nine identity values are entries 1 to 9. The driver
    // version is split into halves: the low one, 0x00010203, is 66051 and the high one,
    // 0x8006000E, is 2147876878.
    const std::vector<std::string> identity(db.adds.begin() + 1, db.adds.begin() + 10);
    EXPECT_THAT(identity, ElementsAre("directx/d3dadapter/0/driver=fake.dll",
                                      "directx/d3dadapter/0/driverversionlowpart=66051",
                                      "directx/d3dadapter/0/driverversionhighpart=2147876878",
                                      "directx/d3dadapter/0/description=Fake Adapter 9000",
                                      "directx/d3dadapter/0/vendorid=4318",
                                      "directx/d3dadapter/0/deviceid=4660",
                                      "directx/d3dadapter/0/subsysid=4294967295",
                                      "directx/d3dadapter/0/revision=161",
                                      "directx/d3dadapter/0/whqllevel=1"));
}

TEST_F(SurveyTest, IdentifierNotExactlyOkLeavesOutOnlyTheIdentity)
{
    // S_FALSE counts as success elsewhere in Direct3D, but not here.
    for (HRESULT result : {static_cast<HRESULT>(1), FakeDirect3D9::NotAvailable})
    {
        SCOPED_TRACE(result);
        // A new fake and a new database for each result, because logs and values would otherwise
        // add up over the two rounds.
        FakeDirect3D9 fake;
        current = &fake;
        fake.identifierResult = result;
        fake.modes[D3DFMT_X8R8G8B8] = {Mode(1024, 768, 85, D3DFMT_X8R8G8B8)};
        RecordingDatabase survey;
        // Called directly because the Survey() helper writes to the fixture's database and checks
        // the fixture's fake.
        AdapterScan::Survey(&Create, &survey);

        for (const char* key :
             {"driver", "driverversionlowpart", "driverversionhighpart", "description", "vendorid",
              "deviceid", "subsysid", "revision", "whqllevel"})
        {
            EXPECT_EQ(0u, survey.GetCount("directx/d3dadapter/0/%s", key)) << key;
        }
        // The one mode, the 40 checks and the 65 caps must all be there, so a failed identifier
        // does not end the adapter's survey.
        EXPECT_EQ(1u, survey.GetCount("directx/d3dadapter/0/modes"));
        EXPECT_THAT(survey.AddsUnder("directx/d3dadapter/0/check"), SizeIs(40));
        EXPECT_THAT(survey.AddsUnder("directx/d3dadapter/0/caps/"), SizeIs(65));
    }
}

TEST_F(SurveyTest, ModesOfBothFormatsFillSixParallelLists)
{
    GiveFiveModes();
    Survey();

    // The prefix has no slash at the end, so it takes in the "modes" key as well as those below
    // it. Five modes give 30 entries: the six values of one mode stay together, and the 16-bit
    // modes come before the 32-bit ones.
    EXPECT_THAT(
        db.AddsUnder("directx/d3dadapter/0/modes"),
        ElementsAreArray(std::vector<std::string>{
            "directx/d3dadapter/0/modes=640x480x16 60Hz",   "directx/d3dadapter/0/modes/width=640",
            "directx/d3dadapter/0/modes/height=480",        "directx/d3dadapter/0/modes/bpp=16",
            "directx/d3dadapter/0/modes/refreshrate=60",    "directx/d3dadapter/0/modes/format=23",
            "directx/d3dadapter/0/modes=800x600x16 75Hz",   "directx/d3dadapter/0/modes/width=800",
            "directx/d3dadapter/0/modes/height=600",        "directx/d3dadapter/0/modes/bpp=16",
            "directx/d3dadapter/0/modes/refreshrate=75",    "directx/d3dadapter/0/modes/format=23",
            "directx/d3dadapter/0/modes=1024x768x32 85Hz",  "directx/d3dadapter/0/modes/width=1024",
            "directx/d3dadapter/0/modes/height=768",        "directx/d3dadapter/0/modes/bpp=32",
            "directx/d3dadapter/0/modes/refreshrate=85",    "directx/d3dadapter/0/modes/format=22",
            "directx/d3dadapter/0/modes=1280x1024x32 60Hz", "directx/d3dadapter/0/modes/width=1280",
            "directx/d3dadapter/0/modes/height=1024",       "directx/d3dadapter/0/modes/bpp=32",
            "directx/d3dadapter/0/modes/refreshrate=60",    "directx/d3dadapter/0/modes/format=22",
            "directx/d3dadapter/0/modes=1600x1200x32 0Hz",  "directx/d3dadapter/0/modes/width=1600",
            "directx/d3dadapter/0/modes/height=1200",       "directx/d3dadapter/0/modes/bpp=32",
            "directx/d3dadapter/0/modes/refreshrate=0",     "directx/d3dadapter/0/modes/format=22",
        }));
}

TEST_F(SurveyTest, BitsPerPixelBelongToThePassNotToTheMode)
{
    // A driver may report any format in a mode; the pass decides the bpp.
    d3d.modes[D3DFMT_R5G6B5] = {Mode(640, 480, 60, D3DFMT_X8R8G8B8)};
    Survey();
    // The mode is listed under the 16-bit format but reports the 32-bit one. Text and bpp follow
    // the list, giving 16, while the format key keeps the reported 22.
    EXPECT_EQ("640x480x16 60Hz", db.GetString("directx/d3dadapter/0/modes", 0));
    EXPECT_EQ(16u, db.GetULong("directx/d3dadapter/0/modes/bpp", 0));
    EXPECT_EQ(22u, db.GetULong("directx/d3dadapter/0/modes/format", 0));
}

TEST_F(SurveyTest, ModeThatFailsToEnumerateIsSkippedInEveryList)
{
    GiveFiveModes();
    // Index 1 of the 32-bit list is the 1280x1024 mode. The fake still reports three modes there,
    // so the survey meets the failure in the middle of its pass.
    d3d.failingModes = {{D3DFMT_X8R8G8B8, 1}};
    Survey();

    for (const char* key : ModeKeys)
    {
        // A mode left out of just some lists would shift the later values against each other.
        EXPECT_EQ(4u, db.GetCount("directx/d3dadapter/0/%s", key)) << key;
    }
    // The four remaining widths in their order, without 1280.
    const uint32_t widths[] = {640, 800, 1024, 1600};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(widths[i], db.GetULong("directx/d3dadapter/0/modes/width", i));
    }
    // This mode comes after the failing one, so the failure skips a mode and does not end the
    // pass.
    EXPECT_EQ("1600x1200x32 0Hz", db.GetString("directx/d3dadapter/0/modes", 3));
}

TEST_F(SurveyTest, FormatChecksOfTheSecondPairInOrder)
{
    // No failures are set, so every answer is true. No modes are set either: the format checks do
    // not depend on them.
    Survey();

    const std::vector<std::string> checks = db.AddsUnder("directx/d3dadapter/0/check");
    // Two pairs of adapter and back buffer format, 23/23 and then 22/21, with 20 answers each.
    ASSERT_THAT(checks, SizeIs(40));
    EXPECT_EQ("directx/d3dadapter/0/checkdevicetype/1/23/23=true", checks[0]);
    // The last answer of the first pair; 894720068 is the code of D3DFMT_DXT5.
    EXPECT_EQ("directx/d3dadapter/0/checkdeviceformat/1/23/0/3/894720068=true", checks[19]);
    // Entries 20 to 39 belong to the second pair.
    const std::vector<std::string> second(checks.begin() + 20, checks.end());
    // A format key holds device type, adapter format, usage, resource type and format. So
    // 1/22/2/1/80 asks the HAL, with adapter format 22, for a depth-stencil (2) surface (1) in
    // D3DFMT_D16 (80). Render targets come first, then the depth formats, each followed by its
    // match against back buffer format 21, and then the textures with usage 0.
    EXPECT_THAT(second, ElementsAreArray(std::vector<std::string>{
                            "directx/d3dadapter/0/checkdevicetype/1/22/21=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/1/3/21=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/1/3/23=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/2/1/80=true",
                            "directx/d3dadapter/0/checkdepthstencilmatch/1/22/21/80=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/2/1/77=true",
                            "directx/d3dadapter/0/checkdepthstencilmatch/1/22/21/77=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/2/1/75=true",
                            "directx/d3dadapter/0/checkdepthstencilmatch/1/22/21/75=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/2/1/71=true",
                            "directx/d3dadapter/0/checkdepthstencilmatch/1/22/21/71=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/21=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/22=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/23=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/25=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/24=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/41=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/827611204=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/861165636=true",
                            "directx/d3dadapter/0/checkdeviceformat/1/22/0/3/894720068=true",
                        }));
    // Full-screen device types on the HAL, asked with the pair's own formats.
    EXPECT_THAT(d3d.queries, Contains("CheckDeviceType 0 1 23 23 0"));
    EXPECT_THAT(d3d.queries, Contains("CheckDeviceType 0 1 22 21 0"));
    EXPECT_THAT(d3d.queries, Contains("CheckDepthStencilMatch 0 1 22 21 80"));
}

TEST_F(SurveyTest, UnsupportedDeviceTypeStopsOnlyItsPair)
{
    // Refuses the adapter format of the first pair, 23, and leaves the second pair alone.
    d3d.unsupportedAdapterFormats = {D3DFMT_R5G6B5};
    Survey();

    const std::vector<std::string> checks = db.AddsUnder("directx/d3dadapter/0/check");
    // The refused pair leaves its one "false"; the other gives its full 20.
    ASSERT_THAT(checks, SizeIs(21));
    EXPECT_EQ("directx/d3dadapter/0/checkdevicetype/1/23/23=false", checks[0]);
    EXPECT_EQ("directx/d3dadapter/0/checkdevicetype/1/22/21=true", checks[1]);
    for (const std::string& query : d3d.queries)
    {
        // "Format 0 1 23" is found in a CheckDeviceFormat line but not in the CheckDeviceType
        // line, which has to be there.
        EXPECT_THAT(query, Not(HasSubstr("Format 0 1 23"))) << "asked after the pair stopped";
        EXPECT_THAT(query, Not(HasSubstr("Match 0 1 23")));
    }
}

TEST_F(SurveyTest, DepthFormatFailingItsCheckIsNeverMatched)
{
    // Two different failures: D24X8 (77) is refused as a depth buffer, while D32 (71) passes that
    // check and then fails to match.
    d3d.unsupportedFormats = {{D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24X8}};
    d3d.unmatchedDepthFormats = {D3DFMT_D32};
    Survey();

    // The key is passed as a format string, which works because these keys contain no percent
    // sign.
    const auto value = [this](const std::string& key)
    { return db.GetString(("directx/d3dadapter/0/" + key).c_str(), 0); };
    EXPECT_EQ("false", value("checkdeviceformat/1/22/2/1/77"));
    // The answer is written as "false" although Direct3D is not asked, so the list of keys stays
    // complete.
    EXPECT_EQ("false", value("checkdepthstencilmatch/1/22/21/77"));
    EXPECT_EQ("true", value("checkdeviceformat/1/22/2/1/71"));
    // Here the "false" comes from the match query itself, as the log check for 71 at the end
    // confirms.
    EXPECT_EQ("false", value("checkdepthstencilmatch/1/22/21/71"));
    EXPECT_EQ("true", value("checkdepthstencilmatch/1/22/21/80"));
    // A format named in neither set is still true, also in the first pair.
    EXPECT_EQ("true", value("checkdepthstencilmatch/1/23/23/75"));
    // The fake refuses 77 whatever the adapter format, so the match must be missing from the log
    // for both pairs.
    EXPECT_THAT(d3d.queries, Not(Contains(HasSubstr("CheckDepthStencilMatch 0 1 22 21 77"))));
    EXPECT_THAT(d3d.queries, Not(Contains(HasSubstr("CheckDepthStencilMatch 0 1 23 23 77"))));
    EXPECT_THAT(d3d.queries, Contains("CheckDepthStencilMatch 0 1 22 21 71"));
}

// The capability keys in D3DCAPS9 member order. Each integer member but the device type holds
// 0x80000000 plus its
// 32-bit word index, so a key that reads the wrong member, or prints signed, shows; the floats
// have fractions, so one written as an integer shows too.
const char* const CapsKeys[] = {"devicetype",
                                "adapterordinal",
                                "caps",
                                "caps2",
                                "caps3",
                                "presentationintervals",
                                "cursorcaps",
                                "devcaps",
                                "primitivemisccaps",
                                "rastercaps",
                                "zcmpcaps",
                                "srcblendcaps",
                                "destblendcaps",
                                "alphacmpcaps",
                                "shadecaps",
                                "texturecaps",
                                "texturefiltercaps",
                                "cubetexturefiltercaps",
                                "volumetexturefiltercaps",
                                "textureaddresscaps",
                                "volumetextureaddresscaps",
                                "linecaps",
                                "maxtexturewidth",
                                "maxtextureheight",
                                "maxvolumeextent",
                                "maxtexturerepeat",
                                "maxtextureaspectratio",
                                "maxanisotropy",
                                "maxvertexw",
                                "guardbandleft",
                                "guardbandtop",
                                "guardbandright",
                                "guardbandbottom",
                                "extentsadjust",
                                "stencilcaps",
                                "fvfcaps",
                                "textureopcaps",
                                "maxtextureblendstages",
                                "maxsimultaneoustextures",
                                "vertexprocessingcaps",
                                "maxactivelights",
                                "maxuserclipplanes",
                                "maxvertexblendmatrices",
                                "maxvertexblendmatrixindex",
                                "maxpointsize",
                                "maxprimitivecount",
                                "maxvertexindex",
                                "maxstreams",
                                "maxstreamstride",
                                "vertexshaderversion",
                                "maxvertexshaderconst",
                                "pixelshaderversion",
                                "pixelshader1xmaxvalue",
                                "devcaps2",
                                "masteradapterordinal",
                                "adapterordinalingroup",
                                "numberofadaptersingroup",
                                "decltypes",
                                "numsimultaneousrts",
                                "stretchrectfiltercaps",
                                "vertextexturefiltercaps",
                                "maxvshaderinstructionsexecuted",
                                "maxpshaderinstructionsexecuted",
                                "maxvertexshader30instructionslots",
                                "maxpixelshader30instructionslots"};

// Word index of the member behind key i: two words (MaxNpatchTessellationLevel, Reserved5)
// are skipped after devcaps2, nine (VS20Caps, PS20Caps) after stretchrectfiltercaps.
uint32_t CapsWord(size_t key)
{
    // Key 53 (devcaps2) is word 53, key 54 is word 56, key 59 is word 61, key 60 is word 71, and
    // the last key, 64, is word 75, the end of the structure.
    return static_cast<uint32_t>(key < 54 ? key : key < 60 ? key + 2 : key + 11);
}

TEST_F(SurveyTest, CapsInMemberOrderFloatsWithTenDigits)
{
    // The loop below writes 76 words over the structure, so another size must stop the build.
    static_assert(sizeof(D3DCAPS9) == 76 * sizeof(uint32_t), "D3DCAPS9 is 76 words");
    for (uint32_t word = 0; word < 76; ++word)
    {
        // Word 5, for example, becomes 0x80000005 and has to be printed as 2147483653.
        const uint32_t value = 0x80000000u + word;
        // Copied as bytes because the members are of different types; the loop also covers the
        // words that have no key.
        std::memcpy(reinterpret_cast<char*>(&d3d.caps) + word * sizeof(value), &value,
                    sizeof(value));
    }
    // An enumeration holds only its own range of values.
    d3d.caps.DeviceType = D3DDEVTYPE_SW;
    // These members are floats, so the bit patterns from the loop are replaced by values whose
    // printed form is known.
    d3d.caps.MaxVertexW = 1.0f / 3.0f;
    d3d.caps.GuardBandLeft = -1e8f;
    d3d.caps.GuardBandTop = 0.5f;
    d3d.caps.GuardBandRight = 1048576.25f;
    d3d.caps.GuardBandBottom = 1e-5f;
    d3d.caps.ExtentsAdjust = -0.5f;
    d3d.caps.MaxPointSize = 8192.5f;
    d3d.caps.PixelShader1xMaxValue = 1.75f;
    Survey();

    std::vector<std::string> expected;
    // Starts by treating all 65 keys as integers; the float members and the device type are put
    // right afterwards.
    for (size_t i = 0; i < sizeof(CapsKeys) / sizeof(CapsKeys[0]); ++i)
    {
        expected.push_back(std::string("directx/d3dadapter/0/caps/") + CapsKeys[i] + "=" +
                           std::to_string(0x80000000u + CapsWord(i)));
    }
    // Ten significant digits, trailing zeros dropped. One third as a float prints as 0.3333333433.
    // -1e8 has nine digits and needs no exponent. 1e-5 as a float lies just below 0.00001, so its
    // decimal exponent is -6 and it prints as 9.999999747e-06.
    const struct
    {
        size_t key;
        const char* text;
    } floats[] = {{28, "0.3333333433"},    {29, "-100000000"}, {30, "0.5"},    {31, "1048576.25"},
                  {32, "9.999999747e-06"}, {33, "-0.5"},       {44, "8192.5"}, {52, "1.75"}};
    for (const auto& f : floats)
    {
        // `key` is an index into CapsKeys, so inserting a key there shifts these numbers as well
        // as the limits in CapsWord.
        expected[f.key] =
            std::string("directx/d3dadapter/0/caps/") + CapsKeys[f.key] + "=" + f.text;
    }
    // D3DDEVTYPE_SW is 3. The value comes from the caps structure, not from the device type 1 that
    // the survey asks about.
    expected[0] = "directx/d3dadapter/0/caps/devicetype=3";
    // Makes sure the key table itself is complete before it is compared with the survey.
    ASSERT_THAT(expected, SizeIs(65));
    EXPECT_THAT(db.AddsUnder("directx/d3dadapter/0/caps/"), ElementsAreArray(expected));
    // The caps close the adapter's survey.
    EXPECT_EQ(expected.back(), db.adds.back());
}

TEST_F(SurveyTest, FailedCapsQueryWritesNoCaps)
{
    d3d.capsResult = FakeDirect3D9::NotAvailable;
    Survey();
    // The query is logged even though it fails, so the missing caps come from its result and not
    // from a query left out.
    EXPECT_THAT(d3d.queries, Contains("GetDeviceCaps 0 1"));
    EXPECT_THAT(db.AddsUnder("directx/d3dadapter/0/caps/"), IsEmpty());
    // The format checks do not depend on the caps and remain complete.
    EXPECT_THAT(db.AddsUnder("directx/d3dadapter/0/check"), SizeIs(40));
}

} // namespace

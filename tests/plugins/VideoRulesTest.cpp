#include "parameters/DynamicListParameter.h"
#include "plugins/common/ResultKeys.h"
#include "plugins/video/VideoSettings.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Video;

const uint64_t GiB = uint64_t(1) << 30;

// A connector as the display probe writes it.
struct Connector
{
    const char* status;
    std::vector<const char*> modes;
    const char* preferred; // null: not reported
};

// The results of a machine: memory and cores (0: not reported), the adapters' video memory
// (0: not reported), its connectors, and which adapter is software on the processor (-1: none).
struct Machine
{
    uint64_t memory;
    unsigned cores;
    std::vector<uint64_t> videoMemory;
    std::vector<Connector> connectors;
    int softwareAdapter = -1;
};

void Write(const Machine& machine, Detection::ResultDatabase& results)
{
    if (machine.memory > 0)
    {
        results.AddUInt64(ResultKeys::MemoryTotal, machine.memory);
    }
    if (machine.cores > 0)
    {
        results.AddULong(ResultKeys::CpuLogicalCores, machine.cores);
    }
    results.AddULong(ResultKeys::DisplayNumAdapters, uint32_t(machine.videoMemory.size()));
    for (int i = 0; i < int(machine.videoMemory.size()); ++i)
    {
        if (machine.videoMemory[i] > 0)
        {
            results.AddUInt64(ResultKeys::AdapterVideoMemory, machine.videoMemory[i], i);
        }
    }
    if (machine.softwareAdapter >= 0)
    {
        results.AddString(ResultKeys::AdapterType, ResultKeys::TypeCpu, machine.softwareAdapter);
    }
    results.AddULong(ResultKeys::DisplayNumConnectors, uint32_t(machine.connectors.size()));
    for (int i = 0; i < int(machine.connectors.size()); ++i)
    {
        const Connector& connector = machine.connectors[i];
        results.AddString(ResultKeys::ConnectorStatus, connector.status, i);
        for (const char* mode : connector.modes)
        {
            results.AddString(ResultKeys::ConnectorMode, mode, i);
        }
        if (connector.preferred != nullptr)
        {
            results.AddString(ResultKeys::ConnectorPreferredMode, connector.preferred, i);
        }
    }
}

const Connector Monitor = {"connected", {"1920x1080", "2560x1440", "1280x720"}, "1920x1080"};

TEST(VideoChoicesTest, FollowTheDocumentedRule)
{
    const struct
    {
        const char* machine;
        Machine input;
        Quality quality;
        Quality textureQuality;
        std::vector<std::string> resolutions;
        std::string selected;
        bool fullscreen;
    } cases[] = {
        {"gaming desktop",
         {32 * GiB, 16, {12 * GiB}, {Monitor}},
         Ultra,
         High,
         {"2560x1440", "1920x1080", "1280x720"},
         "1920x1080",
         true},
        {"one core short of ultra",
         {32 * GiB, 7, {12 * GiB}, {Monitor}},
         High,
         High,
         {"2560x1440", "1920x1080", "1280x720"},
         "1920x1080",
         true},
        {"mid-range, the larger of two adapters counts",
         {8 * GiB, 4, {1 * GiB, 4 * GiB}, {Monitor}},
         High,
         High,
         {"2560x1440", "1920x1080", "1280x720"},
         "1920x1080",
         true},
        {"laptop sharing main memory",
         {16 * GiB, 8, {0}, {Monitor}},
         High,
         High,
         {"2560x1440", "1920x1080", "1280x720"},
         "1920x1080",
         true},
        {"a software renderer's memory is no graphics budget",
         {16 * GiB, 8, {2 * GiB}, {Monitor}, 0},
         High,
         High,
         {"2560x1440", "1920x1080", "1280x720"},
         "1920x1080",
         true},
        {"small laptop",
         {4 * GiB, 2, {0}, {Monitor}},
         Medium,
         Low,
         {"2560x1440", "1920x1080", "1280x720"},
         "1920x1080",
         true},
        {"no preference: the largest mode",
         {4 * GiB, 2, {2 * GiB}, {{"connected", {"1024x768", "1280x1024"}, nullptr}}},
         Medium,
         Medium,
         {"1280x1024", "1024x768"},
         "1280x1024",
         true},
        {"disconnected outputs and junk modes are passed over",
         {8 * GiB,
          4,
          {512u << 20},
          {{"disconnected", {"3840x2160"}, "3840x2160"},
           {"connected", {"800x600", "wide", "0x0", "1920x1080x"}, nullptr}}},
         Low,
         Low,
         {"800x600"},
         "800x600",
         true},
        {"headless server",
         {64 * GiB, 32, {}, {}},
         Low,
         High,
         {"1920x1080", "1600x900", "1280x720", "1024x768"},
         "1280x720",
         false},
        {"nothing reported at all",
         {0, 0, {}, {}},
         Low,
         Low,
         {"1920x1080", "1600x900", "1280x720", "1024x768"},
         "1280x720",
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.machine);
        Detection::ResultDatabase results;
        Write(c.input, results);
        const VideoChoices choices = VideoChoices::Choose(MachineSummary::Read(results));
        EXPECT_EQ(c.quality, choices.quality);
        EXPECT_EQ(c.textureQuality, choices.textureQuality);
        EXPECT_EQ(c.resolutions, choices.resolutions);
        ASSERT_LT(size_t(choices.resolution), choices.resolutions.size());
        EXPECT_EQ(c.selected, choices.resolutions[choices.resolution]);
        EXPECT_EQ(c.fullscreen, choices.fullscreen);
        EXPECT_TRUE(choices.vsync);
        EXPECT_EQ(1.0f, choices.gamma);
    }
}

TEST(VideoChoicesTest, TakeTheDirect3DModesOnWindows)
{
    Detection::ResultDatabase results;
    for (uint32_t size : {640u, 1024u})
    {
        results.AddULong("directx/d3dadapter/%d/modes/width", size, 0);
        results.AddULong("directx/d3dadapter/%d/modes/height", size * 3 / 4, 0);
    }
    const VideoChoices choices = VideoChoices::Choose(MachineSummary::Read(results));
    EXPECT_EQ((std::vector<std::string>{"1024x768", "640x480"}), choices.resolutions);
    EXPECT_EQ(0, choices.resolution);
    EXPECT_TRUE(choices.fullscreen);
}

std::string Text(ParameterList* list, int id)
{
    vek::BasicString text;
    list->FindByID(id)->ToString(text);
    return text.c_str();
}

TEST(VideoSettingsTest, PublishTheChoicesAndReplaceThemOnTheNextRun)
{
    VideoSettings settings;
    ParameterList* list = settings.List();
    EXPECT_STREQ("Video", list->GetName().c_str());

    VideoChoices choices;
    choices.resolutions = {"2560x1440", "1920x1080"};
    choices.resolution = 1;
    choices.fullscreen = true;
    choices.quality = Ultra;
    choices.textureQuality = Medium;
    choices.vsync = false;
    choices.gamma = 1.5f;
    settings.Apply(choices);
    settings.Apply(choices);

    const std::vector<std::pair<int, std::string>> expected = {
        {VideoSettings::ResolutionID, "1920x1080"},
        {VideoSettings::FullscreenID, "1"},
        {VideoSettings::QualityID, "Ultra"},
        {VideoSettings::TextureQualityID, "Medium"},
        {VideoSettings::VSyncID, "0"},
        {VideoSettings::GammaID, "1.5"},
    };
    ASSERT_EQ(expected.size(), list->GetCount());
    for (const auto& [id, text] : expected)
    {
        EXPECT_EQ(text, Text(list, id)) << "parameter " << id;
    }
    // Applying again replaced the choices instead of adding to them.
    EXPECT_EQ(2u, static_cast<DynamicListParameter*>(list->FindByID(VideoSettings::ResolutionID))
                      ->GetChoiceCount());
}

} // namespace

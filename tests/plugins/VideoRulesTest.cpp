/*
 * Checks the video settings picked for a machine, against the tables of a README and against small
 * hand-built sets of results. Results go into a ResultDatabase, MachineSummary::Read condenses
 * them, VideoChoices::Choose decides, and VideoSettings::Apply publishes the choices as
 * parameters, which the tests read back as text. The README and the fact files are read at run
 * time through VIDEO_README and VIDEO_FACTS, so editing either can make a test fail without any
 * change to the code.
 */
#include "parameters/DynamicListParameter.h"
#include "plugins/common/ResultKeys.h"
#include "plugins/video/VideoSettings.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace Video;

// Indexed by the numeric value of Setting, so the order must be the enum's, and every value below
// Setting::Count needs an entry or the loops read past the end. PublishTheChoices compares the
// names one by one.
const char* const SettingNames[] = {
    "Monitor",        "Resolution", "RefreshRate", "DisplayMode",    "RenderScale",
    "FrameRateLimit", "VSync",      "Quality",     "TextureQuality", "ShadowQuality",
    "AntiAliasing",   "Gamma",      "Headless",    "Hardware"};

// Strips spaces and backticks from both ends, so a table cell " `DP-1` " becomes "DP-1". Tabs
// stay.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" `");
    const size_t last = text.find_last_not_of(" `");
    // Text made up of nothing else has no first kept character. `last` is npos in just the same
    // case, so one test covers both.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Returns the trimmed parts, keeping empty ones so that table cells stay in their columns. Text
// without the separator comes back as one part. The separator must not be empty, since `start`
// would then never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
    {
        parts.push_back(Trim(text.substr(start, at - start)));
    }
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

// The rows of the README's table whose header starts with `firstColumn`, each a list of cells,
// the header first.
std::vector<std::vector<std::string>> ReadmeTable(const std::string& firstColumn)
{
    std::ifstream readme(VIDEO_README);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(readme, line);)
    {
        // Once rows have been collected, the first line that is not a table line ends the table.
        // Before that, such lines are text to skip.
        if (line.size() < 2 || line[0] != '|')
        {
            if (!rows.empty())
            {
                break;
            }
            continue;
        }
        // Drops the outer bars first, as they would give an empty cell at each end: "| a | b |"
        // becomes " a | b " and then {"a", "b"}. A row must therefore end with its bar, without
        // trailing spaces.
        std::vector<std::string> cells = Split(line.substr(1, line.size() - 2), "|");
        // While nothing is collected, rows of earlier tables are passed over until one starts with
        // the wanted header.
        if (rows.empty() && cells[0] != firstColumn)
        {
            continue;
        }
        // The dashed line below the header is layout, not data. Leaving it out makes index 1 the
        // first data row.
        if (cells[0].rfind("---", 0) != 0)
        {
            rows.push_back(cells);
        }
    }
    return rows;
}

// One fact file: lines of a key, a tab and a value, as `hwprobe detect --format tsv` prints.
void AddFacts(const std::string& name, Detection::ResultDatabase& results)
{
    // A bare name is looked up in plugins/machines/, and one with a slash is taken relative to
    // VIDEO_FACTS. Nothing is put between the parts, so VIDEO_FACTS has to end with a slash.
    const std::string path = std::string(VIDEO_FACTS) +
                             (name.find('/') == std::string::npos ? "plugins/machines/" : "") +
                             name;
    std::ifstream file(path);
    // A fatal assertion leaves only this function. The calling test is marked as failed but runs
    // on with the facts added so far.
    ASSERT_TRUE(file) << path;
    for (std::string line; std::getline(file, line);)
    {
        // The first tab separates, so a value may contain further tabs. The key is stored as it
        // stands, with any index already in it.
        const size_t tab = line.find('\t');
        ASSERT_NE(std::string::npos, tab) << path << ": " << line;
        results.AddString(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
    }
}

std::string Text(Parameter* parameter)
{
    vek::BasicString text;
    parameter->ToString(text);
    return text.c_str();
}

// Finds a setting by the name it publishes, which is also its column header in the README. Returns
// null for an unknown name, so callers have to check.
Parameter* Named(VideoSettings& settings, const std::string& name)
{
    for (int setting = 0; setting < int(Setting::Count); ++setting)
    {
        if (name == settings.Find(Setting(setting))->GetName())
        {
            return settings.Find(Setting(setting));
        }
    }
    return nullptr;
}

VideoChoices ChooseFor(const Detection::ResultDatabase& results)
{
    return VideoChoices::Choose(MachineSummary::Read(results));
}

TEST(VideoMachinesTest, EveryMachineOfTheReadmeGetsItsSettings)
{
    const std::vector<std::vector<std::string>> table = ReadmeTable("machine");
    // A missing file or table gives no rows, and the loop below would then pass without having
    // checked anything.
    ASSERT_GT(table.size(), 1u) << "the README has no table of machines";
    const std::vector<std::string>& header = table[0];
    for (size_t row = 1; row < table.size(); ++row)
    {
        const std::vector<std::string>& cells = table[row];
        // The columns are read by the header's indices, so a short row has to stop here before it
        // is read past its end.
        ASSERT_EQ(header.size(), cells.size()) << cells[0];
        // The second cell lists alternatives, each of which must lead to the same settings. "a, b
        // + c" means one run with file a and another with b and c merged into one database.
        for (const std::string& facts : Split(cells[1], ", "))
        {
            SCOPED_TRACE(cells[0] + " from " + facts);
            Detection::ResultDatabase results;
            for (const std::string& file : Split(facts, " + "))
            {
                AddFacts(file, results);
            }
            VideoSettings settings;
            settings.Apply(ChooseFor(results));
            // Column 0 is the machine and column 1 its fact files, so the settings start at 2.
            for (size_t column = 2; column < header.size(); ++column)
            {
                Parameter* parameter = Named(settings, header[column]);
                ASSERT_NE(nullptr, parameter) << header[column];
                // An em dash in the README stands for a setting whose text is empty.
                const std::string expected = cells[column] == "\u2014" ? "" : cells[column];
                EXPECT_EQ(expected, Text(parameter)) << header[column];
            }
            // VSync and Gamma are expected to be "1" on every machine, whatever columns the table
            // has.
            EXPECT_EQ("1", Text(settings.Find(Setting::VSync)));
            EXPECT_EQ("1", Text(settings.Find(Setting::Gamma)));
            // Every setting says why it holds its value.
            for (int setting = 0; setting < int(Setting::Count); ++setting)
            {
                EXPECT_STRNE("", settings.Find(Setting(setting))->GetDescription())
                    << SettingNames[setting];
            }
        }
    }
}

TEST(VideoMachinesTest, TheReadmeRuleIsTheCodedOne)
{
    const std::vector<std::vector<std::string>> table = ReadmeTable("Quality");
    ASSERT_EQ(5u, table.size()) << "the README's quality table: a header and four rows";
    for (const QualityRule::Tier& tier : QualityRule::Tiers)
    {
        // The table has a row for the lowest quality as well, but its figures are not compared.
        if (tier.quality == Low)
        {
            continue;
        }
        // The table runs from the best quality down, below a header: Ultra gives 0 + 1, the first
        // data row, and each step down in the enum moves one row further.
        const std::vector<std::string>& row = table[size_t(Ultra - tier.quality) + 1];
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(QualityName(tier.quality), row[0]);
        // std::stod reads the number at the start of the cell and ignores what follows, so a unit
        // may stand behind it. A cell that starts with no number throws and fails the test.
        EXPECT_EQ(tier.gflops, std::stod(row[1]));
        EXPECT_EQ(tier.memoryGB, std::stod(row[2]));
        EXPECT_EQ(tier.processors, std::stod(row[3]));
    }
}

// Sizes are only ever raised to a nominal one. 8192 MiB is exactly 8, and a single byte more
// already counts as 10. The nominal values here are exact in binary, so comparing doubles with
// EXPECT_EQ is sound.
TEST(VideoRulesTest, ReportedSizesCountAsTheNominalSizeTheyRoundUpTo)
{
    // Has to be 64 bits wide, because products such as 200 * 1024 * MiB do not fit in 32.
    const uint64_t MiB = uint64_t(1) << 20;
    const struct
    {
        uint64_t bytes;
        double gb;
    } cases[] = {
        {16723427328, 16},    // 15.6 GiB of a 16 GB desktop
        {8438087680, 8},      // a card's 7.86 GiB
        {8192 * MiB, 8},      // exactly on a size
        {8192 * MiB + 1, 10}, // just above one
        {128 * MiB, 0.25},    // the smallest
        {540959719424, 512},  // 504 GiB: past the list, a power of two
        {200 * 1024 * MiB, 256},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.gb, QualityRule::NominalGB(c.bytes)) << c.bytes;
    }
}

// A machine with one monitor: 16 GB, 8 logical processors and one adapter.
Detection::ResultDatabase& OneMonitor(Detection::ResultDatabase& results)
{
    results.AddUInt64(ResultKeys::MemoryTotal, uint64_t(16) << 30);
    results.AddULong(ResultKeys::CpuLogicalCores, 8);
    results.AddULong(ResultKeys::DisplayNumConnectors, 1);
    results.AddString(ResultKeys::ConnectorStatus, ResultKeys::StatusConnected, 0);
    results.AddString(ResultKeys::ConnectorMode, "1920x1080", 0);
    return results;
}

TEST(VideoRulesTest, TheGpuThatRendersIsChosen)
{
    const struct
    {
        const char* machine;
        // Per adapter: type, video memory in GiB (0: not reported), compute ("" for none).
        std::vector<std::tuple<const char*, uint64_t, const char*>> adapters;
        Quality quality;
        const char* gpu; // what the reason says of the GPU
    } cases[] = {
        {"a measured renderer on the processor is no GPU",
         {{"cpu", 2, "150"}, {"discrete", 8, ""}},
         High,
         "GPU not measured, discrete (High)"},
        {"the fastest measured GPU, not the first",
         {{"integrated", 0, "700"}, {"discrete", 8, "13000"}},
         Ultra,
         "GPU 13000 GFLOPS \u2265 12000 (Ultra)"},
        {"a figure that is no positive number counts as none",
         {{"discrete", 8, "fast"}, {"virtual", 0, "-5"}},
         High,
         "GPU not measured, discrete (High)"},
        {"only a renderer on the processor: no video memory",
         {{"cpu", 16, "90000"}},
         Low,
         "no video memory (the GPU is software on the processor) (Low)"},
        {"a discrete GPU whose memory is not reported",
         {{"discrete", 0, "8000"}},
         Low,
         "no video memory reported (Low)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.machine);
        Detection::ResultDatabase results;
        OneMonitor(results);
        results.AddULong(ResultKeys::DisplayNumAdapters, uint32_t(c.adapters.size()));
        // Counts every adapter, measured or not, so an unmeasured one leaves a gap among the
        // benchmark's entries that Read has to cope with.
        results.AddULong(ResultKeys::PerfNumGpus, uint32_t(c.adapters.size()));
        for (int i = 0; i < int(c.adapters.size()); ++i)
        {
            const auto& [type, memory, compute] = c.adapters[size_t(i)];
            results.AddString(ResultKeys::AdapterType, type, i);
            // For 0 the key is left out altogether, so the case tests an absent value rather than
            // a reported zero.
            if (memory > 0)
            {
                results.AddUInt64(ResultKeys::AdapterVideoMemory, memory << 30, i);
            }
            if (*compute != '\0')
            {
                results.AddString(ResultKeys::PerfGpuCompute, compute, i);
                // The figure and its adapter index are written together, since a figure that names
                // no adapter is credited to none.
                results.AddULong(ResultKeys::PerfGpuAdapter, uint32_t(i), i);
            }
        }
        const VideoChoices choices = ChooseFor(results);
        EXPECT_EQ(c.quality, choices.quality);
        // Searched for as a part, because the reason may speak of more than the GPU.
        EXPECT_NE(std::string::npos, choices.Reason(Setting::Quality).find(c.gpu))
            << choices.Reason(Setting::Quality);
    }
}

TEST(VideoRulesTest, ThePrimaryMonitorItsNativeModeAndItsHighestRate)
{
    Detection::ResultDatabase results;
    results.AddULong(ResultKeys::DisplayNumConnectors, 4);
    // An index among all connectors, connected or not.
    results.AddULong(ResultKeys::DisplayPrimaryConnector, 2);
    const char* const names[] = {"DP-1", "DP-2", "HDMI-A-1", "DP-3"};
    const char* const statuses[] = {"connected", "disconnected", "connected", "connected"};
    for (int i = 0; i < 4; ++i)
    {
        results.AddString(ResultKeys::ConnectorName, names[i], i);
        results.AddString(ResultKeys::ConnectorStatus, statuses[i], i);
        // Two connected monitors share a name, so their labels need the output's name to tell them
        // apart: "Aurora 27U (DP-1)". "Aurora 24F" is unique and stays bare.
        results.AddString(ResultKeys::ConnectorMonitor, i == 2 ? "Aurora 24F" : "Aurora 27U", i);
    }
    // The primary monitor: modes in no order, a junk one, and rates that sort wrongly as text.
    for (const char* mode : {"1280x720", "2560x1440", "wide", "1920x1080"})
    {
        // Adding under the same key and index again appends a further value, which is how one
        // connector comes to have several modes.
        results.AddString(ResultKeys::ConnectorMode, mode, 2);
    }
    results.AddString(ResultKeys::ConnectorPreferredMode, "1920x1080", 2);
    // 144 Hz belongs to another resolution and must not be offered for 1920x1080. Compared as
    // text, "99.5" would sort above "120". The entry without "Hz" has to be read as well.
    for (const char* mode : {"1920x1080@59.94Hz", "1920x1080@120Hz", "1920x1080@60",
                             "2560x1440@144Hz", "1920x1080@99.5Hz"})
    {
        results.AddString(ResultKeys::ConnectorRefreshMode, mode, 2);
    }
    results.AddString(ResultKeys::ConnectorPreferredRefresh, "60", 2);

    const VideoChoices choices = ChooseFor(results);
    EXPECT_FALSE(choices.headless);
    EXPECT_EQ((std::vector<std::string>{"Aurora 27U (DP-1)", "Aurora 24F", "Aurora 27U (DP-3)"}),
              choices.monitors);
    // Counts connected monitors only: connector 1 is unplugged and drops out, so connector 2
    // becomes monitor 1.
    EXPECT_EQ(1, choices.monitor);
    EXPECT_EQ(Borderless, choices.displayMode);
    EXPECT_EQ((std::vector<std::string>{"2560x1440", "1920x1080", "1280x720"}),
              choices.resolutions);
    // The preferred mode wins over the larger 2560x1440 that heads the list.
    EXPECT_EQ("1920x1080", choices.resolutions[size_t(choices.resolution)]);
    EXPECT_EQ((std::vector<std::string>{"120", "99.5", "60", "59.94"}), choices.refreshRates);
    // The highest rate is taken, although 60 was reported as the preferred one, and the frame rate
    // limit follows it.
    EXPECT_EQ(0, choices.refreshRate);
    EXPECT_EQ(120, choices.frameRateLimit);
}

TEST(VideoRulesTest, MonitorsThatTellLittle)
{
    const struct
    {
        const char* machine;
        int primary; // -1: not reported
        const char* preferred;
        std::vector<const char*> modes;
        const char* resolution;
        const char* rate;
    } cases[] = {
        {"a primary output that is disconnected: the first connected",
         1,
         nullptr,
         {"1024x768", "1280x1024"},
         "1280x1024",
         "60"},
        {"no primary reported, a preferred mode that is no mode",
         -1,
         "big",
         {"800x600"},
         "800x600",
         "60"},
        {"no mode at all: a common window size", 0, nullptr, {}, "1280x720", "60"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.machine);
        Detection::ResultDatabase results;
        results.AddULong(ResultKeys::DisplayNumConnectors, 2);
        results.AddString(ResultKeys::ConnectorStatus, ResultKeys::StatusConnected, 0);
        results.AddString(ResultKeys::ConnectorName, "VGA-1", 0);
        results.AddString(ResultKeys::ConnectorStatus, ResultKeys::StatusDisconnected, 1);
        // -1 must leave the key out, as the cast would turn it into 4294967295, a reported but
        // absurd index.
        if (c.primary >= 0)
        {
            results.AddULong(ResultKeys::DisplayPrimaryConnector, uint32_t(c.primary));
        }
        for (const char* mode : c.modes)
        {
            results.AddString(ResultKeys::ConnectorMode, mode, 0);
        }
        if (c.preferred != nullptr)
        {
            results.AddString(ResultKeys::ConnectorPreferredMode, c.preferred, 0);
        }
        const VideoChoices choices = ChooseFor(results);
        EXPECT_EQ(std::vector<std::string>{"VGA-1"}, choices.monitors);
        EXPECT_EQ(0, choices.monitor);
        EXPECT_EQ(Fullscreen, choices.displayMode);
        EXPECT_EQ(c.resolution, choices.resolutions[size_t(choices.resolution)]);
        EXPECT_EQ(std::vector<std::string>{c.rate}, choices.refreshRates);
    }
}

// A hybrid laptop: the Vulkan loader lists the discrete GPU first, the display probe the
// integrated one. Each figure goes to the adapter the benchmark named, not the one at its index;
// one naming no adapter, or one beyond the list, is nobody's.
TEST(VideoRulesTest, EachGpuFigureIsCreditedToTheAdapterTheBenchmarkMatched)
{
    Detection::ResultDatabase results;
    AddFacts("laptop4k.linux", results);
    MachineSummary summary = MachineSummary::Read(results);
    // Fatal, because the elements are indexed right below.
    ASSERT_EQ(2u, summary.adapters.size());
    // Crediting figures by their position would swap the two values, since the loader's order is
    // the reverse of the adapters'.
    EXPECT_EQ(700, summary.adapters[0].compute) << summary.adapters[0].name;
    EXPECT_EQ(7000, summary.adapters[1].compute) << summary.adapters[1].name;
    EXPECT_EQ(Medium, VideoChoices::Choose(summary).quality);

    Detection::ResultDatabase unmatched;
    unmatched.AddULong(ResultKeys::DisplayNumAdapters, 1);
    unmatched.AddULong(ResultKeys::PerfNumGpus, 2);
    unmatched.AddString(ResultKeys::PerfGpuCompute, "90000", 0); // no adapter: lavapipe unlisted
    unmatched.AddString(ResultKeys::PerfGpuCompute, "80000", 1);
    // The value 1 is one past the only adapter, index 0, so this figure must be dropped and not
    // clamped to it.
    unmatched.AddULong(ResultKeys::PerfGpuAdapter, 1, 1);
    summary = MachineSummary::Read(unmatched);
    ASSERT_EQ(1u, summary.adapters.size());
    // 0 is what an adapter without a figure holds, so neither of the two large ones was credited.
    EXPECT_EQ(0, summary.adapters[0].compute);
}

TEST(VideoRulesTest, NoConnectedDisplayIsHeadless)
{
    // A fast GPU with plenty of memory, and a monitor that is not connected.
    Detection::ResultDatabase unplugged;
    unplugged.AddULong(ResultKeys::DisplayNumConnectors, 1);
    unplugged.AddString(ResultKeys::ConnectorStatus, ResultKeys::StatusDisconnected, 0);
    // A mode left on an unplugged connector must not make it count as a display.
    unplugged.AddString(ResultKeys::ConnectorMode, "3840x2160", 0);
    unplugged.AddULong(ResultKeys::DisplayNumAdapters, 1);
    unplugged.AddString(ResultKeys::AdapterType, "discrete", 0);
    unplugged.AddUInt64(ResultKeys::AdapterVideoMemory, uint64_t(24) << 30, 0);
    unplugged.AddULong(ResultKeys::PerfNumGpus, 1);
    unplugged.AddString(ResultKeys::PerfGpuCompute, "80000", 0);
    unplugged.AddULong(ResultKeys::PerfGpuAdapter, 0, 0);

    const VideoChoices choices = ChooseFor(unplugged);
    EXPECT_TRUE(choices.headless);
    EXPECT_EQ(Low, choices.quality);
    EXPECT_EQ(Low, choices.textureQuality);
    EXPECT_EQ(Windowed, choices.displayMode);
    EXPECT_TRUE(choices.monitors.empty());
    EXPECT_EQ(0, choices.frameRateLimit);
    // The whole reason is compared, so it must not mention GPU or memory figures: the missing
    // display alone explains the Low.
    EXPECT_EQ("no connected display", choices.Reason(Setting::Quality));
}

TEST(VideoSettingsTest, PublishTheChoicesWithTheirReasonsAndReplaceThemOnTheNextRun)
{
    VideoSettings settings;
    ParameterList* list = settings.List();
    EXPECT_STREQ("Video", list->GetName().c_str());
    // Fatal, so that the names are compared only when the list has one parameter for each setting.
    ASSERT_EQ(size_t(Setting::Count), list->GetCount());
    for (int setting = 0; setting < int(Setting::Count); ++setting)
    {
        EXPECT_STREQ(SettingNames[setting], settings.Find(Setting(setting))->GetName());
    }

    Detection::ResultDatabase results;
    OneMonitor(results);
    const VideoChoices choices = ChooseFor(results);
    settings.Apply(choices);
    // The second call is deliberate: the machine has a single mode, so a list that was appended to
    // would hold 2 resolutions instead of 1.
    settings.Apply(choices);
    EXPECT_EQ("1920x1080", Text(settings.Find(Setting::Resolution)));
    EXPECT_STREQ(choices.Reason(Setting::Quality).c_str(),
                 settings.Find(Setting::Quality)->GetDescription());
    // Applying again replaced the choices instead of adding to them.
    EXPECT_EQ(
        1u,
        static_cast<DynamicListParameter*>(settings.Find(Setting::Resolution))->GetChoiceCount());
}

} // namespace

/*
 * Checks that saved settings are loaded only where the hardware that decided them is still the
 * same. A test detects the desktop, so its list starts with fresh choices, and passes the saved
 * values through Sieve, which takes out those that no longer hold. SettingsEdit then applies the
 * rest. A setting whose saved value was taken out keeps its fresh one, and the report says why.
 * The last test covers the fingerprint text by itself.
 */
#include "tools/hwprobe/HardwareChanges.h"

#include "parameters/ParameterList.h"
#include "plugins/common/ResultKeys.h"
#include "plugins/video/HardwareFingerprint.h"
#include "plugins/video/VideoSettings.h"
#include "results/ResultDatabase.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Video::HardwareFingerprint;
using Video::MachineSummary;

// The 2016 desktop of the video machines: an 8 GB card and one 1920x1080 monitor.
MachineSummary Desktop()
{
    Detection::ResultDatabase results;
    std::ifstream file(MACHINE_FACTS);
    EXPECT_TRUE(file) << MACHINE_FACTS;
    for (std::string line; std::getline(file, line);)
    {
        // The first tab splits key from value, so a value may hold tabs itself.
        const size_t tab = line.find('\t');
        results.AddString(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
    }
    return MachineSummary::Read(results);
}

// The detection's configuration: the video list below a top list, as the command has it.
struct Detected
{
    Video::VideoSettings video;
    ParameterList top;
    explicit Detected(const MachineSummary& machine)
    {
        // The fresh choices are in place before a saved value is loaded, so a value that is
        // dropped leaves them standing.
        video.Apply(Video::VideoChoices::Choose(machine));
        top.AddSubList(0, video.List(), nullptr, false, true);
    }
};

TEST(HardwareChangesTest, SavedChoicesSurviveUntilThePartThatDecidesThemChanges)
{
    const MachineSummary desktop = Desktop();
    MachineSummary newGpu = desktop;
    newGpu.adapters[0].name = "NVIDIA GeForce RTX 4070";
    newGpu.adapters[0].deviceId = 0x2786;
    MachineSummary newMonitor = desktop;
    newMonitor.monitors[0].label = "Aurora 27Q";
    newMonitor.monitors[0].nativeMode = "2560x1440";
    const std::string fresh = HardwareFingerprint::Of(desktop);

    // The machine present is the desktop in each case and only the saved fingerprint varies: one
    // taken from newGpu means the GPU was another at saving and has changed since. A missing or
    // unreadable fingerprint drops the choices of both parts.
    const struct
    {
        const char* name;
        std::optional<SettingValue> fingerprint; // as saved; none: not saved
        // The values after loading: the player's (Low, 1280x720, 2.2) or the fresh ones.
        const char* quality;
        const char* resolution;
        const char* report; // a line the report must hold; empty: no report at all
    } cases[] = {
        {"unchanged hardware", SettingValue::Text(fresh), "Low", "1280x720", ""},
        {"another GPU", SettingValue::Text(HardwareFingerprint::Of(newGpu)), "High", "1280x720",
         "Video.Quality: Low -> High"},
        {"another monitor", SettingValue::Text(HardwareFingerprint::Of(newMonitor)), "Low",
         "1920x1080", "Video.Resolution: 1280x720 -> 1920x1080"},
        {"no fingerprint", std::nullopt, "High", "1920x1080",
         "does not record the hardware its video settings were chosen for"},
        {"an edited fingerprint", SettingValue::Text("GPU: ; Monitors;;: x"), "High", "1920x1080",
         "does not record the hardware its video settings were chosen for"},
        {"a fingerprint of the wrong type", SettingValue::Integer(7), "High", "1920x1080",
         "does not record the hardware"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because applying the edit changes the values in its lists.
        Detected detected(desktop);
        const SettingsModel model(&detected.top);
        std::string refusal;
        const auto at = [&](const char* path) { return model.Find(path, &refusal); };
        std::vector<SavedValue> saved = {
            {at("Video.Resolution"), SettingValue::Text("1280x720")},
            {at("Video.Quality"), SettingValue::Text("Low")},
            {at("Video.Gamma"), SettingValue::Float(2.2f)},
        };
        if (c.fingerprint)
        {
            // The fingerprint goes behind the values it judges, so Sieve cannot count on meeting
            // it first.
            saved.push_back({at("Video.Hardware"), *c.fingerprint});
        }
        SettingsEdit edit(model, "KEY");
        HardwareChanges changes(model, "KEY");
        // Sieve edits saved in place and has to run before the values are proposed, or the edit
        // would apply choices made for other hardware.
        changes.Sieve(saved);
        for (const SavedValue& value : saved)
        {
            edit.Propose(*value.setting, value.value);
        }
        // This covers the integer saved for a text setting as well, which must not come up as a
        // refusal.
        EXPECT_TRUE(edit.Refusals().empty());
        edit.ApplyAccepted();

        EXPECT_EQ(c.quality, model.ValueText(*at("Video.Quality")));
        EXPECT_EQ(c.resolution, model.ValueText(*at("Video.Resolution")));
        EXPECT_EQ("2.2", model.ValueText(*at("Video.Gamma"))) << "no hardware decides it";
        EXPECT_EQ(fresh, model.Value(*at("Video.Hardware")).text) << "always the fresh one";
        std::string report;
        for (const std::string& line : changes.Report())
        {
            report += line + "\n";
        }
        if (*c.report == '\0')
        {
            EXPECT_EQ("", report);
        }
        else
        {
            // Only a part is matched, since the report can hold further lines, such as the one
            // naming the changed hardware.
            EXPECT_NE(std::string::npos, report.find(c.report)) << report;
        }
    }
}

TEST(HardwareChangesTest, TheReportNamesTheChangedPartInAPersonsWords)
{
    const MachineSummary desktop = Desktop();
    MachineSummary newGpu = desktop;
    // The device id is left alone, so both names carry the same bracketed numbers.
    newGpu.adapters[0].name = "NVIDIA GeForce RTX 4070";
    Detected detected(desktop);
    const SettingsModel model(&detected.top);
    std::string refusal;
    // Only the fingerprint is saved, so no setting has a change to list and the report is one
    // line.
    std::vector<SavedValue> saved = {{model.Find("Video.Hardware", &refusal),
                                      SettingValue::Text(HardwareFingerprint::Of(newGpu))}};
    HardwareChanges changes(model, "KEY");
    changes.Sieve(saved);
    // Sieve takes the fingerprint itself out as well, so the saved one cannot overwrite the fresh
    // one.
    EXPECT_TRUE(saved.empty());
    const std::vector<std::string> report = changes.Report();
    ASSERT_EQ(1u, report.size());
    EXPECT_EQ("Since KEY was saved, the GPU changed from NVIDIA GeForce RTX 4070 [10de:0000] 8 GB "
              "to NVIDIA GeForce GTX 1070 [10de:0000] 8 GB: the settings it decides are chosen "
              "afresh.",
              report[0]);
}

TEST(HardwareFingerprintTest, PartsSplitBackWhateverTheNamesHold)
{
    MachineSummary machine = Desktop();
    const std::string before = HardwareFingerprint::Of(machine);
    EXPECT_TRUE(HardwareFingerprint::Compare(before, before).empty());
    // A monitor named like a part must not pass for one, nor hide a change of the GPU.
    machine.monitors[0].label = "X; GPU: forged";
    // Twice the memory changes the GPU part, from 8 GB to 16 GB, while its name stays the same.
    machine.adapters[0].videoMemory *= 2;
    const std::vector<HardwareFingerprint::Change> changes =
        HardwareFingerprint::Compare(before, HardwareFingerprint::Of(machine));
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ("GPU", changes[0].part);
    EXPECT_EQ("Monitors", changes[1].part);
    // The semicolon of the label comes back as a comma, so a name cannot hold the separator
    // between parts and start one of its own.
    EXPECT_EQ("X, GPU: forged 1920x1080", changes[1].after);
}

} // namespace

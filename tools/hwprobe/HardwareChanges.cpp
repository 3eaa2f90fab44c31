/*
 * Splits saved values into those that still fit the hardware and those that a changed part
 * decides. Sieve compares the two fingerprints, takes the second kind out of the caller's vector
 * and remembers it with the changes found. Report then sets each remembered value against what the
 * model holds at that moment. So Sieve comes first, the caller applies what is left, and Report
 * comes last; the model is held by reference and must outlive this object.
 */
#include "tools/hwprobe/HardwareChanges.h"

#include "parameters/Parameter.h"
#include "tools/hwprobe/SettingsModel.h"
#include "tools/hwprobe/ShownText.h"

#include <algorithm>

namespace
{

const char* const VideoList = "Video";
const char* const FingerprintKey = "Hardware";

bool InVideo(const Setting& setting)
{
    // The added dot limits the match to the members of the list, so a path like "VideoExtra.Mode"
    // does not count.
    return setting.path.rfind(std::string(VideoList) + ".", 0) == 0;
}

// Report compares this text with the model's ValueText, so both must spell equal values alike.
std::string Text(const SettingValue& value)
{
    return value.kind == SettingValue::Kind::Text ? Shown(value.text) : value.Described();
}

} // namespace

HardwareChanges::HardwareChanges(const SettingsModel& model, std::string source)
    : model(model), source(std::move(source))
{
}

void HardwareChanges::Sieve(std::vector<SavedValue>& saved)
{
    std::string refusal;
    const Setting* fingerprint =
        model.Find(SettingsModel::Join(VideoList, FingerprintKey), &refusal);
    // Without a fingerprint setting or any saved video value there is nothing to compare: the
    // vector stays whole and, with no changes stored, Report gives no lines.
    if (fingerprint == nullptr ||
        std::none_of(saved.begin(), saved.end(),
                     [](const SavedValue& value) { return InVideo(*value.setting); }))
    {
        return;
    }
    // Stays empty when no fingerprint was saved or the saved one is not a text, and is compared as
    // such.
    std::string savedText;
    for (const SavedValue& value : saved)
    {
        if (value.setting == fingerprint && value.value.kind == SettingValue::Kind::Text)
        {
            savedText = value.value.text;
        }
    }
    changes = Video::HardwareFingerprint::Compare(savedText, model.Value(*fingerprint).text);
    // Either sign shows that the saved text told something: a change with a value before it, or
    // fewer changes than parts, meaning that some part compared equal.
    recorded = std::any_of(changes.begin(), changes.end(),
                           [](const auto& change) { return !change.before.empty(); }) ||
               changes.size() < std::size(Video::HardwareFingerprint::Parts);
    // The fingerprint's own path is in the list so that the erase below drops its saved value too.
    std::vector<std::string> afresh{fingerprint->path};
    for (const auto& change : changes)
    {
        for (const std::string& name : Video::HardwareFingerprint::Decides(change.part))
        {
            afresh.push_back(SettingsModel::Join(VideoList, name));
        }
    }
    const auto decidedAfresh = [&afresh](const SavedValue& value)
    { return std::find(afresh.begin(), afresh.end(), value.setting->path) != afresh.end(); };
    // The copies must be made before the erase. They keep the order of the saved values, which
    // becomes the order of Report's lines, and leave out the fingerprint, which is not reported as
    // a moved setting.
    for (const SavedValue& value : saved)
    {
        if (value.setting != fingerprint && decidedAfresh(value))
        {
            chosenAfresh.push_back(value);
        }
    }
    saved.erase(std::remove_if(saved.begin(), saved.end(), decidedAfresh), saved.end());
}

std::vector<std::string> HardwareChanges::Report() const
{
    std::vector<std::string> lines;
    if (changes.empty())
    {
        return lines;
    }
    if (!recorded)
    {
        lines.push_back(source + " does not record the hardware its video settings were chosen "
                                 "for (Video.Hardware): the settings the hardware decides are "
                                 "chosen afresh, the others are kept.");
    }
    for (const auto& change : changes)
    {
        if (!recorded)
        {
            break; // said once above, part by part would say it four times
        }
        const std::string part = Video::HardwareFingerprint::Named(change.part);
        lines.push_back(change.before.empty()
                            ? source + " does not record what " + part +
                                  " was when it was saved (now " + Shown(change.after) +
                                  "): the settings it decides are chosen afresh."
                            : "Since " + source + " was saved, " + part + " changed from " +
                                  Shown(change.before) + " to " + Shown(change.after) +
                                  ": the settings it decides are chosen afresh.");
    }
    for (const SavedValue& value : chosenAfresh)
    {
        const std::string before = Text(value.value);
        const std::string after = model.ValueText(*value.setting);
        // A fresh choice that came out the same as the saved one is no news and gets no line.
        if (before != after)
        {
            lines.push_back(value.setting->path + ": " + before + " -> " + after);
        }
    }
    return lines;
}

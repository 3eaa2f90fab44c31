#pragma once

#include "plugins/video/HardwareFingerprint.h"
#include "tools/hwprobe/SavedSettings.h"

#include <string>
#include <vector>

class SettingsModel;
struct Setting;

// What a saved configuration may keep on a machine whose hardware changed since it was saved.
// The saved "Video.Hardware" is compared with the fresh one part by part: the settings a
// changed part decides are left as the detection chose them, the others keep the saved values
// that are still valid. A saved configuration without a fingerprint (or one edited beyond
// reading) counts as changed in every part. The fingerprint itself is always the fresh one.
class HardwareChanges
{
public:
    // `source` names the saved configuration in the sentences.
    HardwareChanges(const SettingsModel& model, std::string source);

    // Removes from `saved` the fingerprint and the values the changed parts decide.
    void Sieve(std::vector<SavedValue>& saved);
    // A sentence for each changed part, then "path: saved -> fresh" for each setting it moved,
    // in list order. Call it once the accepted values are applied.
    std::vector<std::string> Report() const;

private:
    const SettingsModel& model;
    std::string source;
    bool recorded = false; // the saved configuration told at least one part
    std::vector<Video::HardwareFingerprint::Change> changes;
    std::vector<SavedValue> chosenAfresh;
};

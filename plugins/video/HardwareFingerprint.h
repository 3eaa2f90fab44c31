#pragma once

#include "plugins/video/MachineSummary.h"

#include <string>
#include <vector>

namespace Video
{

// The hardware the video settings were chosen for, as the text the list "Video" publishes in
// "Hardware" and a host saves with the rest: "GPU: ...; Monitors: ...; Processor: ...;
// Memory: ...". Each part names what decides its settings (GPU name, ids and video memory;
// each monitor and its native mode; processor brand and count; memory size) and nothing that
// varies between runs on one machine, so an unchanged machine gives the same text.
//
// A saved text is a person's to edit: one that lacks a part, or is no fingerprint at all,
// counts as changed in the parts it does not tell.
class HardwareFingerprint
{
public:
    // The parts, in the order of the text.
    static const char* const Parts[4];

    struct Change
    {
        std::string part;   // one of Parts
        std::string before; // empty when the saved text does not tell it
        std::string after;
    };

    static std::string Of(const MachineSummary& machine);
    // The parts in which `saved` differs from `fresh`, in the order of Parts.
    static std::vector<Change> Compare(const std::string& saved, const std::string& fresh);
    // The names of the settings `part` decides: they are chosen afresh when it changed.
    static std::vector<std::string> Decides(const std::string& part);
    // What `part` is called in a sentence ("the GPU", "the monitors").
    static std::string Named(const std::string& part);
};

} // namespace Video

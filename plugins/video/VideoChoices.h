#pragma once

#include "plugins/video/MachineSummary.h"

#include <string>
#include <vector>

namespace Video
{

// Quality levels, in the order of the "Quality" entries.
enum Quality
{
    Low,
    Medium,
    High,
    Ultra
};

// The video settings chosen for a machine.
//
// The rule: the graphics budget is the largest adapter's video memory, or a quarter of the
// physical memory where no adapter reports one (graphics that share the main memory).
//   Ultra   budget >= 8 GiB, memory >= 16 GiB, 8 or more logical cores
//   High    budget >= 4 GiB, memory >= 8 GiB, 4 or more cores
//   Medium  budget >= 1 GiB, memory >= 4 GiB, 2 or more cores
//   Low     otherwise, and always without a display mode (a headless machine)
// Texture quality (Low, Medium, High) follows the budget alone: High from 4 GiB, Medium from
// 2 GiB. The resolution is the display's preferred mode, else its largest; a machine without
// display modes gets the common window sizes with 1280x720 selected, and starts windowed.
// Vertical sync is on and gamma neutral (1.0) everywhere.
class VideoChoices
{
public:
    static VideoChoices Choose(const MachineSummary& machine);

    std::vector<std::string> resolutions;
    int resolution = 0; // index into resolutions
    bool fullscreen = false;
    Quality quality = Low;
    Quality textureQuality = Low; // Low to High
    bool vsync = true;
    float gamma = 1.0f;
};

} // namespace Video

#include "plugins/video/VideoChoices.h"

#include <algorithm>
#include <cstdint>

namespace Video
{
namespace
{

const uint64_t GiB = uint64_t(1) << 30;

// Window sizes offered where no display tells its own modes.
const char* const WindowSizes[] = {"1920x1080", "1600x900", "1280x720", "1024x768"};
const char* const DefaultWindowSize = "1280x720";

Quality OverallQuality(uint64_t budget, const MachineSummary& machine)
{
    const struct
    {
        Quality quality;
        uint64_t budget;
        uint64_t memory;
        unsigned cores;
    } tiers[] = {
        {Ultra, 8 * GiB, 16 * GiB, 8},
        {High, 4 * GiB, 8 * GiB, 4},
        {Medium, 1 * GiB, 4 * GiB, 2},
    };
    for (const auto& tier : tiers)
    {
        if (budget >= tier.budget && machine.memory >= tier.memory &&
            machine.logicalCores >= tier.cores)
        {
            return tier.quality;
        }
    }
    return Low;
}

} // namespace

VideoChoices VideoChoices::Choose(const MachineSummary& machine)
{
    VideoChoices choices;
    const uint64_t budget = machine.videoMemory > 0 ? machine.videoMemory : machine.memory / 4;
    choices.textureQuality = budget >= 4 * GiB ? High : budget >= 2 * GiB ? Medium : Low;

    if (machine.modes.empty())
    {
        choices.resolutions.assign(std::begin(WindowSizes), std::end(WindowSizes));
        choices.resolution = int(
            std::find(choices.resolutions.begin(), choices.resolutions.end(), DefaultWindowSize) -
            choices.resolutions.begin());
        return choices;
    }

    choices.resolutions = machine.modes;
    const auto preferred =
        std::find(choices.resolutions.begin(), choices.resolutions.end(), machine.preferredMode);
    // Modes come largest first, so without a preference the largest is at 0.
    choices.resolution =
        preferred == choices.resolutions.end() ? 0 : int(preferred - choices.resolutions.begin());
    choices.fullscreen = true;
    choices.quality = OverallQuality(budget, machine);
    return choices;
}

} // namespace Video

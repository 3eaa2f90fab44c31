/*
 * Turns a machine summary into one set of video choices, each with words that say why. With a
 * monitor, the display choices come first, then the quality levels, then the render scale, which
 * needs both the chosen resolution and the quality decision's pixel budget. Without a monitor the
 * quality rule is not consulted, and fields that are not set keep their defaults from the class.
 * The steps share the object's fields and its reasons, which are indexed by setting.
 */
#include "plugins/video/VideoChoices.h"

#include "plugins/video/HardwareFingerprint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Video
{
namespace
{

// Window sizes offered where no display tells its own modes.
const char* const WindowSizes[] = {"1920x1080", "1600x900", "1280x720", "1024x768"};
// Has to be one of WindowSizes: its position there becomes the resolution index, and a miss would
// give an index past the end.
const char* const DefaultWindowSize = "1280x720";
// What every monitor shows its modes at, where the results name no rate.
const char* const CommonRate = "60";

// Largest first, because ChooseRenderScale takes the first that fits and falls back on the last.
const float RenderScales[] = {1.0f, 0.75f, 0.5f};

// strtod stops at the "x", so the first call reads the width and the second, started just after
// it, the height: "2560x1440" gives 3686400.
double Pixels(const std::string& mode)
{
    return std::strtod(mode.c_str(), nullptr) *
           std::strtod(mode.c_str() + std::min(mode.size(), mode.find('x') + 1), nullptr);
}

std::string Number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace

VideoChoices VideoChoices::Choose(const MachineSummary& machine)
{
    VideoChoices choices;
    if (machine.monitors.empty())
    {
        choices.ChooseHeadless();
    }
    else
    {
        choices.ChooseDisplay(machine);
        const QualityRule::Decision decision = QualityRule::Decide(machine);
        choices.ChooseQuality(decision);
        choices.ChooseRenderScale(decision);
    }
    choices.hardware = HardwareFingerprint::Of(machine);
    // Written after either branch, since ChooseHeadless fills every reason, this one included.
    choices.reasons[int(Setting::Hardware)] =
        "what these settings were chosen for: a saved configuration keeps the player's choices "
        "until the part that decides them changes";
    return choices;
}

// Needs at least one monitor and a primary that indexes it. Leaves resolutions and refreshRates
// with at least one entry each, so that the indexes into them hold.
void VideoChoices::ChooseDisplay(const MachineSummary& machine)
{
    headless = false;
    const size_t count = machine.monitors.size();
    reasons[int(Setting::Headless)] =
        Number("%.0f", double(count)) + " connected monitor" + (count == 1 ? "" : "s");

    for (const MachineSummary::Monitor& connected : machine.monitors)
    {
        monitors.push_back(connected.label);
    }
    monitor = machine.primary;
    const MachineSummary::Monitor& chosen = machine.monitors[size_t(machine.primary)];
    reasons[int(Setting::Monitor)] =
        count == 1 ? "the only connected monitor" : "the primary one of the connected monitors";

    displayMode = count == 1 ? Fullscreen : Borderless;
    reasons[int(Setting::DisplayMode)] =
        count == 1 ? "one monitor" : "several monitors: the pointer may leave for another one";

    resolutions = chosen.modes;
    const auto native = std::find(resolutions.begin(), resolutions.end(), chosen.nativeMode);
    // Modes come largest first, so without a native mode the largest is at 0.
    resolution = native == resolutions.end() ? 0 : int(native - resolutions.begin());
    reasons[int(Setting::Resolution)] =
        native == resolutions.end()
            ? "the largest mode of " + chosen.label + ", which reports no native one"
            : "the native mode of " + chosen.label;
    // Has to come before the mode is read below, which would otherwise index an empty list. The
    // default size then stands at index 2.
    if (resolutions.empty())
    {
        resolutions.assign(std::begin(WindowSizes), std::end(WindowSizes));
        resolution = int(std::find(resolutions.begin(), resolutions.end(), DefaultWindowSize) -
                         resolutions.begin());
        reasons[int(Setting::Resolution)] = chosen.label + " reports no mode: a common size";
    }

    const std::string& mode = resolutions[size_t(resolution)];
    refreshRates = chosen.RatesOf(mode);
    reasons[int(Setting::RefreshRate)] = "the highest rate of " + mode;
    if (refreshRates.empty())
    {
        refreshRates.push_back(CommonRate);
        reasons[int(Setting::RefreshRate)] =
            "no rate reported for " + mode + ": the rate every monitor offers";
    }
    // RatesOf gives the highest rate first, so index 0 is the one the reason names.
    refreshRate = 0;
    // The limit is a whole number, so the rate is rounded to the nearest: "59.94" gives 60.
    frameRateLimit = int(std::lround(std::strtod(refreshRates[0].c_str(), nullptr)));
    reasons[int(Setting::FrameRateLimit)] = "the refresh rate, " + refreshRates[0] + " Hz";
    reasons[int(Setting::VSync)] = "frames keep to the monitor's refresh";
    reasons[int(Setting::Gamma)] = "neutral";
}

void VideoChoices::ChooseHeadless()
{
    resolutions.assign(std::begin(WindowSizes), std::end(WindowSizes));
    resolution = int(std::find(resolutions.begin(), resolutions.end(), DefaultWindowSize) -
                     resolutions.begin());
    const std::string none = "no connected display";
    // Fills every reason first; the settings with a more exact one overwrite it afterwards.
    for (std::string& reason : reasons)
    {
        reason = none;
    }
    reasons[int(Setting::Resolution)] = none + ": a common window size";
    reasons[int(Setting::FrameRateLimit)] = none + ": no limit";
    reasons[int(Setting::Gamma)] = "neutral";
}

// Anti-aliasing takes the quality's number unchanged: High is 2, and entry 2 of
// "Off;Low;Medium;High;" is Medium.
void VideoChoices::ChooseQuality(const QualityRule::Decision& decision)
{
    quality = decision.quality;
    textureQuality = decision.textureQuality;
    shadowQuality = quality;
    antiAliasing = quality; // one step below, since Off heads its entries
    reasons[int(Setting::Quality)] = decision.qualityReason;
    reasons[int(Setting::TextureQuality)] = decision.textureReason;
    const std::string follows = std::string("follows Quality ") + QualityName(quality);
    reasons[int(Setting::ShadowQuality)] = follows;
    reasons[int(Setting::AntiAliasing)] =
        std::string("one step below Quality ") + QualityName(quality);
}

// Runs after ChooseDisplay, whose resolution it reads, and takes the budget worked out for the
// quality already chosen.
void VideoChoices::ChooseRenderScale(const QualityRule::Decision& decision)
{
    const std::string& mode = resolutions[size_t(resolution)];
    const double pixels = Pixels(mode);
    renderScale = RenderScales[std::size(RenderScales) - 1];
    // The scale applies to width and height alike, so the pixels fall with its square. With a
    // budget of 5.5 million, 3840x2160 (8.3 million) is too much at 1, but 0.75 leaves 4.7 million
    // and is taken.
    for (float scale : RenderScales)
    {
        if (pixels * scale * scale <= decision.pixelBudget)
        {
            renderScale = scale;
            break;
        }
    }
    reasons[int(Setting::RenderScale)] =
        mode + " is " + Number("%.1f", pixels / 1e6) + " million pixels; " + decision.budgetReason;
}

} // namespace Video

#pragma once

#include "plugins/video/MachineSummary.h"
#include "plugins/video/QualityRule.h"

#include <string>
#include <vector>

namespace Video
{

// In the order of the "DisplayMode" entries.
enum DisplayMode
{
    Windowed,
    Borderless,
    Fullscreen
};

// The published settings, in the order of the list.
enum class Setting
{
    Monitor,
    Resolution,
    RefreshRate,
    DisplayMode,
    RenderScale,
    FrameRateLimit,
    VSync,
    Quality,
    TextureQuality,
    ShadowQuality,
    AntiAliasing,
    Gamma,
    Headless,
    Hardware,
    Count
};

// The video settings chosen for a machine, each with the facts that decided it. The rule is
// the README's "How the video settings are chosen"; QualityRule holds its quality part.
//
// A machine with a connected monitor: the primary monitor, its native mode (else its largest),
// that mode's highest refresh rate, fullscreen on one monitor and borderless on several; the
// frame rate is limited to the refresh rate. Render scale is the largest of 1, 0.75 and 0.5
// whose pixels the GPU's budget at the chosen quality covers (0.5 when none does). Shadows
// follow the quality; anti-aliasing is one step below it (Off at Low). Vertical sync is on,
// gamma neutral. A machine without one is headless: Low everything, windowed at 1280x720 of
// the common window sizes, no monitor, no refresh rate and no frame rate limit.
class VideoChoices
{
public:
    static VideoChoices Choose(const MachineSummary& machine);

    const std::string& Reason(Setting setting) const { return reasons[int(setting)]; }

    std::vector<std::string> monitors;
    int monitor = 0; // index into monitors
    std::vector<std::string> resolutions;
    int resolution = 0;
    std::vector<std::string> refreshRates; // Hz, as the probe wrote them ("59.94")
    int refreshRate = 0;
    DisplayMode displayMode = Windowed;
    float renderScale = 1.0f;
    int frameRateLimit = 0; // frames per second; 0: none
    bool vsync = true;
    Quality quality = Low;
    Quality textureQuality = Low; // Low to High
    Quality shadowQuality = Low;
    int antiAliasing = 0; // "Off;Low;Medium;High;"
    float gamma = 1.0f;
    bool headless = true;
    // What the choices were made for (HardwareFingerprint), so that a host that saves them can
    // tell later whether the machine changed.
    std::string hardware;

private:
    void ChooseDisplay(const MachineSummary& machine);
    void ChooseHeadless();
    void ChooseQuality(const QualityRule::Decision& decision);
    void ChooseRenderScale(const QualityRule::Decision& decision);

    std::string reasons[int(Setting::Count)];
};

} // namespace Video

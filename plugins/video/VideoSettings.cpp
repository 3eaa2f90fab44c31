/*
 * Publishes the video choices as a parameter list. The constructor registers one parameter for
 * each setting and binds it to a member variable; Apply later pushes a set of choices through
 * those parameters and replaces their descriptions with the reasons. Identifiers derived from the
 * Setting order tie the two together.
 */
#include "plugins/video/VideoSettings.h"

#include "parameters/DynamicListParameter.h"

#include <string>
#include <vector>

namespace Video
{
namespace
{

// Must agree with VideoSettings::Find, which does the same sum: Monitor, the first setting, has
// identifier 1.
int Id(Setting setting)
{
    return int(setting) + 1;
}

// The cast is unchecked, so the parameter has to be one made by AddDynamicList: Monitor,
// Resolution or RefreshRate.
void SetChoices(Parameter* parameter, const std::vector<std::string>& choices)
{
    DoubleZeroString offered;
    for (const std::string& choice : choices)
    {
        offered.Add(choice.c_str());
    }
    static_cast<DynamicListParameter*>(parameter)->SetChoices(offered);
}

} // namespace

// The parameters are given the addresses of this object's members, so the object must stay where
// it is while the list is in use. The entries of each enum stand in the order of its enumerators,
// because Apply sets them by number. TextureQuality ends at High, the highest level the texture
// tiers give.
VideoSettings::VideoSettings()
{
    list.SetName("Video");
    list.SetLabel("Video");
    list.SetDescription("Display and rendering settings chosen for this machine");
    list.AddDynamicList(Id(Setting::Monitor), "Monitor", "Monitor",
                        "The connected monitor the picture is shown on", &monitors, &monitor,
                        nullptr, false, true);
    list.AddDynamicList(Id(Setting::Resolution), "Resolution", "Resolution",
                        "Width x height of the picture", &resolutions, &resolution, nullptr, false,
                        true);
    list.AddDynamicList(Id(Setting::RefreshRate), "RefreshRate", "Refresh rate",
                        "Pictures per second the monitor shows, in Hz", &refreshRates, &refreshRate,
                        nullptr, false, true);
    list.AddEnum(Id(Setting::DisplayMode), "DisplayMode", "How the picture is shown",
                 "Windowed;Borderless;Fullscreen;", &displayMode, nullptr);
    list.AddFloat(Id(Setting::RenderScale), "RenderScale",
                  "Fraction of the resolution the picture is rendered at", &renderScale, nullptr);
    list.AddInt(Id(Setting::FrameRateLimit), "FrameRateLimit",
                "Most frames per second rendered (0: no limit)", &frameRateLimit, nullptr);
    list.AddBool(Id(Setting::VSync), "VSync", "Wait for the display's refresh", &vsync, nullptr);
    list.AddEnum(Id(Setting::Quality), "Quality", "Overall detail level", "Low;Medium;High;Ultra;",
                 &quality, nullptr);
    list.AddEnum(Id(Setting::TextureQuality), "TextureQuality", "Texture detail level",
                 "Low;Medium;High;", &textureQuality, nullptr);
    list.AddEnum(Id(Setting::ShadowQuality), "ShadowQuality", "Shadow detail level",
                 "Low;Medium;High;Ultra;", &shadowQuality, nullptr);
    list.AddEnum(Id(Setting::AntiAliasing), "AntiAliasing", "Smoothing of edges",
                 "Off;Low;Medium;High;", &antiAliasing, nullptr);
    list.AddFloat(Id(Setting::Gamma), "Gamma", "Brightness correction (1 is neutral)", &gamma,
                  nullptr);
    list.AddBool(Id(Setting::Headless), "Headless", "Whether no display is connected", &headless,
                 nullptr);
    list.AddString(Id(Setting::Hardware), "Hardware",
                   "The hardware the other settings were chosen for", &hardware, nullptr);
}

void VideoSettings::Apply(const VideoChoices& choices)
{
    // For the three dynamic lists the entries go in before the index, which counts into the new
    // entries and could mean another one among the old. On a headless machine the monitors and
    // refresh rates are empty and their index is 0.
    SetChoices(Find(Setting::Monitor), choices.monitors);
    Find(Setting::Monitor)->SetInt(choices.monitor);
    SetChoices(Find(Setting::Resolution), choices.resolutions);
    Find(Setting::Resolution)->SetInt(choices.resolution);
    SetChoices(Find(Setting::RefreshRate), choices.refreshRates);
    Find(Setting::RefreshRate)->SetInt(choices.refreshRate);
    Find(Setting::DisplayMode)->SetInt(choices.displayMode);
    Find(Setting::RenderScale)->SetFloat(choices.renderScale);
    Find(Setting::FrameRateLimit)->SetInt(choices.frameRateLimit);
    Find(Setting::VSync)->SetBool(choices.vsync);
    Find(Setting::Quality)->SetInt(choices.quality);
    Find(Setting::TextureQuality)->SetInt(choices.textureQuality);
    Find(Setting::ShadowQuality)->SetInt(choices.shadowQuality);
    Find(Setting::AntiAliasing)->SetInt(choices.antiAliasing);
    Find(Setting::Gamma)->SetFloat(choices.gamma);
    Find(Setting::Headless)->SetBool(choices.headless);
    Find(Setting::Hardware)->SetString(choices.hardware.c_str());
    // Goes through every setting up to Count and uses what Find returns unchecked, so a setting
    // added to the enum also needs a parameter in the constructor and a reason in VideoChoices.
    for (int setting = 0; setting < int(Setting::Count); ++setting)
    {
        Find(Setting(setting))->SetDescription(choices.Reason(Setting(setting)).c_str());
    }
}

} // namespace Video

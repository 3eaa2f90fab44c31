#include "plugins/video/VideoSettings.h"

#include "parameters/DynamicListParameter.h"

namespace Video
{

VideoSettings::VideoSettings()
{
    list.SetName("Video");
    list.SetLabel("Video");
    list.SetDescription("Display and rendering settings chosen for this machine");
    list.AddDynamicList(ResolutionID, "Resolution", "Resolution", "Width x height of the picture",
                        &resolutions, &resolution, nullptr, false, true);
    list.AddBool(FullscreenID, "Fullscreen", "Whether the picture fills the screen", &fullscreen,
                 nullptr);
    list.AddEnum(QualityID, "Quality", "Overall detail level", "Low;Medium;High;Ultra;", &quality,
                 nullptr);
    list.AddEnum(TextureQualityID, "TextureQuality", "Texture detail level", "Low;Medium;High;",
                 &textureQuality, nullptr);
    list.AddBool(VSyncID, "VSync", "Wait for the display's refresh", &vsync, nullptr);
    list.AddFloat(GammaID, "Gamma", "Brightness correction (1 is neutral)", &gamma, nullptr);
}

void VideoSettings::Apply(const VideoChoices& choices)
{
    DoubleZeroString offered;
    for (const std::string& mode : choices.resolutions)
    {
        offered.Add(mode.c_str());
    }
    static_cast<DynamicListParameter*>(list.FindByID(ResolutionID))->SetChoices(offered);
    list.FindByID(ResolutionID)->SetInt(choices.resolution);
    list.FindByID(FullscreenID)->SetBool(choices.fullscreen);
    list.FindByID(QualityID)->SetInt(choices.quality);
    list.FindByID(TextureQualityID)->SetInt(choices.textureQuality);
    list.FindByID(VSyncID)->SetBool(choices.vsync);
    list.FindByID(GammaID)->SetFloat(choices.gamma);
}

} // namespace Video

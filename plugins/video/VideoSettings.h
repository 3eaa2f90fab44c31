#pragma once

#include "parameters/ParameterList.h"
#include "plugins/video/VideoChoices.h"
#include "results/DoubleZeroString.h"

namespace Video
{

// The published list "Video" and the variables its parameters are bound to. It outlives the
// interpreter's working objects: the framework's list refers to it until the plug-in goes.
class VideoSettings
{
public:
    // Identifiers of the parameters, for FindByID.
    enum ID
    {
        ResolutionID = 1,
        FullscreenID,
        QualityID,
        TextureQualityID,
        VSyncID,
        GammaID
    };

    VideoSettings();
    VideoSettings(const VideoSettings&) = delete;
    VideoSettings& operator=(const VideoSettings&) = delete;

    // Sets every parameter through its own setter, so observers hear of the change.
    void Apply(const VideoChoices& choices);
    ParameterList* List() { return &list; }

private:
    DoubleZeroString resolutions;
    int resolution = 0;
    bool fullscreen = false;
    int quality = Low;
    int textureQuality = Low;
    bool vsync = true;
    float gamma = 1.0f;
    ParameterList list;
};

} // namespace Video

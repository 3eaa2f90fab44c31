#pragma once

#include "parameters/ParameterList.h"
#include "plugins/video/VideoChoices.h"
#include "results/DoubleZeroString.h"

namespace Video
{

// The published list "Video" and the variables its parameters are bound to. It outlives the
// interpreter's working objects: the framework's list refers to it until the plug-in goes.
// Once choices are applied, each parameter's description is the facts that decided its value,
// which a host shows to say why (`hwprobe detect --explain`).
class VideoSettings
{
public:
    VideoSettings();
    VideoSettings(const VideoSettings&) = delete;
    VideoSettings& operator=(const VideoSettings&) = delete;

    // Sets every parameter through its own setter, so observers hear of the change.
    void Apply(const VideoChoices& choices);
    ParameterList* List() { return &list; }
    // The parameter of a setting; its identifier in the list is its position counted from 1.
    Parameter* Find(Setting setting) { return list.FindByID(int(setting) + 1); }

private:
    DoubleZeroString monitors;
    int monitor = 0;
    DoubleZeroString resolutions;
    int resolution = 0;
    DoubleZeroString refreshRates;
    int refreshRate = 0;
    int displayMode = Windowed;
    float renderScale = 1.0f;
    int frameRateLimit = 0;
    bool vsync = true;
    int quality = Low;
    int textureQuality = Low;
    int shadowQuality = Low;
    int antiAliasing = 0;
    float gamma = 1.0f;
    bool headless = true;
    vek::BasicString hardware;
    ParameterList list;
};

} // namespace Video

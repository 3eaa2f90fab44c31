#pragma once

#include "detection/IInterpreter.h"
#include "plugins/video/VideoSettings.h"

namespace Video
{

// Chooses the video settings from the probes' results and publishes them as the list "Video".
class VideoInterpreter : public Detection::IInterpreter
{
public:
    explicit VideoInterpreter(VideoSettings& settings);

    ParameterList* GetParameterList() override;
    void Interpret(const Detection::IResultDatabase* database) override;
    // The host keeps the published list (for instance in the registry); the interpreter keeps
    // nothing of its own. The hardware the choices were made for is in the list ("Hardware"),
    // so it is saved wherever the host saves the rest, which this call cannot know.
    void Save() override;

private:
    VideoSettings& settings;
};

} // namespace Video

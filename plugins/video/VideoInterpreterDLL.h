#pragma once

#include "detection/IInterpreterDLL.h"
#include "plugins/video/VideoInterpreterDescriptor.h"

namespace Video
{

// The module's interface object: one plug-in, the video interpreter.
class VideoInterpreterDLL : public Detection::IInterpreterDLL
{
public:
    unsigned int GetNumPlugins() override;
    PluginManagerAPI::IPlugin* GetPlugin(unsigned int index) override;

private:
    VideoInterpreterDescriptor descriptor;
};

} // namespace Video

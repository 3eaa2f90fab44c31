#pragma once

#include "detection/IInterpreterDescriptor.h"
#include "plugins/video/VideoInterpreter.h"
#include "plugins/video/VideoSettings.h"

namespace Video
{

// The video interpreter's plug-in. It holds the published settings, and its one working
// object is reused for every call.
class VideoInterpreterDescriptor : public Detection::IInterpreterDescriptor
{
public:
    VideoInterpreterDescriptor();

    PluginManagerAPI::IPluginObject* CreateInstance() override;
    void ReleaseInstance(PluginManagerAPI::IPluginObject* instance) override;
    void Release() override;
    const char* GetName() override;
    PluginManagerAPI::PluginID GetPluginID() override;
    int GetVersion() override;

private:
    VideoSettings settings;
    VideoInterpreter interpreter;
};

} // namespace Video

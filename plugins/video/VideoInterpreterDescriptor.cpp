/*
 * Presents the video interpreter to the plug-in framework under a fixed name, identifier and
 * version. Each CreateInstance returns the same member object, so there is nothing to free in the
 * release calls.
 */
#include "plugins/video/VideoInterpreterDescriptor.h"

namespace Video
{
namespace
{

// Spells "VIDE", so it is unlikely to meet another plug-in's identifier.
const int32_t VideoInterpreterID = 0x56494445;
const int VideoInterpreterVersion = 1;

} // namespace

// The interpreter keeps a reference to settings, which is declared before it and so is built first
// and destroyed last.
VideoInterpreterDescriptor::VideoInterpreterDescriptor() : interpreter(settings) {}

PluginManagerAPI::IPluginObject* VideoInterpreterDescriptor::CreateInstance()
{
    return &interpreter;
}

void VideoInterpreterDescriptor::ReleaseInstance(PluginManagerAPI::IPluginObject*) {}

void VideoInterpreterDescriptor::Release() {}

const char* VideoInterpreterDescriptor::GetName()
{
    return "Video";
}

PluginManagerAPI::PluginID VideoInterpreterDescriptor::GetPluginID()
{
    return PluginManagerAPI::PluginID(VideoInterpreterID);
}

int VideoInterpreterDescriptor::GetVersion()
{
    return VideoInterpreterVersion;
}

} // namespace Video

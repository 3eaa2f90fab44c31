#include "plugins/display/DisplayTestDescriptor.h"

namespace Display
{

namespace
{

// Spells "DISP", so it is unlikely to meet another plug-in's identifier.
const int32_t DisplayTestID = 0x44495350;
const int DisplayTestVersion = 1;

} // namespace

PluginManagerAPI::IPluginObject* DisplayTestDescriptor::CreateInstance()
{
    return &test;
}

void DisplayTestDescriptor::ReleaseInstance(PluginManagerAPI::IPluginObject*) {}

void DisplayTestDescriptor::Release() {}

const char* DisplayTestDescriptor::GetName()
{
    return "Display adapters";
}

PluginManagerAPI::PluginID DisplayTestDescriptor::GetPluginID()
{
    return PluginManagerAPI::PluginID(DisplayTestID);
}

int DisplayTestDescriptor::GetVersion()
{
    return DisplayTestVersion;
}

} // namespace Display

/*
 * Pins down which exception a caller sees when a plug-in's ReleaseInstance throws. An explicit
 * Release on ScopedPluginInstance lets the failure through, while during unwinding the exception
 * already in flight is the one that arrives. Both tests also check that the object was handed back
 * exactly once.
 */
#include "pluginmanager/ScopedPluginInstance.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

using PluginManagerAPI::IPluginObject;
using PluginManagerAPI::ScopedPluginInstance;

// A plug-in whose ReleaseInstance takes the object back and then throws.
class ThrowingRelease : public PluginManagerAPI::IPlugin
{
public:
    IPluginObject* CreateInstance() override { return new IPluginObject; }
    void ReleaseInstance(IPluginObject* instance) override
    {
        // Deleting and counting come before the throw, so the failed call still frees the object,
        // and handing it back twice would delete it twice.
        delete instance;
        ++released;
        throw std::runtime_error("release failed");
    }
    void Release() override {}
    const char* GetName() override { return "Thrower"; }
    PluginManagerAPI::PluginID GetPluginID() override { return 1; }
    int GetVersion() override { return 1; }

    int released = 0;
};

TEST(ScopedPluginInstanceTest, AFailingReleaseOnTheNormalPathReachesTheCaller)
{
    ThrowingRelease plugin;
    try
    {
        ScopedPluginInstance instance(&plugin);
        instance.Release();
        FAIL() << "the release's exception was lost";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("release failed", error.what());
    }
    EXPECT_EQ(1, plugin.released);
}

TEST(ScopedPluginInstanceTest, WhenTheWorkThrowsItsExceptionWinsOverTheRelease)
{
    ThrowingRelease plugin;
    try
    {
        ScopedPluginInstance instance(&plugin);
        // Unwinding destroys `instance` while this exception is in flight, so a release exception
        // that escaped the destructor would end in std::terminate instead of reaching the handler
        // below.
        throw std::logic_error("work failed");
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ("work failed", error.what());
    }
    EXPECT_EQ(1, plugin.released);
}

} // namespace

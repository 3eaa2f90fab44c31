/*
 * Loads a plug-in module, fetches its plug-in interface through an exported function and runs the
 * test of its one plug-in.
 */
#include "PluginModule.h"

#include "detection/ITest.h"

#include <gtest/gtest.h>

PluginModule::PluginModule(const std::string& path) : handle(platform::LoadModule(path.c_str()))
{
    EXPECT_NE(nullptr, handle) << "cannot load " << path;
    // ASSERT cannot be used in a constructor, so it returns by hand. `plugins` stays null, and
    // RunFirstTest stops on that.
    if (handle == nullptr)
    {
        return;
    }
    using GetInterface = PluginManagerAPI::IPluginDLL* (*)();
    const auto get = reinterpret_cast<GetInterface>(
        platform::FindModuleSymbol(handle, "GetPluginManagerAPIInterface"));
    EXPECT_NE(nullptr, get) << path << " has no GetPluginManagerAPIInterface";
    plugins = get != nullptr ? get() : nullptr;
}

PluginModule::~PluginModule()
{
    platform::UnloadModule(handle);
}

void PluginModule::RunFirstTest(Detection::IResultDatabase* db)
{
    ASSERT_NE(nullptr, plugins);
    ASSERT_EQ(PluginManagerAPI::PluginAPIVersion, plugins->GetAPIVersion());
    ASSERT_EQ(1u, plugins->GetNumPlugins());
    PluginManagerAPI::IPlugin* plugin = plugins->GetPlugin(0);
    ASSERT_NE(nullptr, plugin);
    PluginManagerAPI::IPluginObject* instance = plugin->CreateInstance();
    ASSERT_NE(nullptr, instance);
    // The cast is unchecked, so the plug-in's instance has to be a Detection::ITest.
    static_cast<Detection::ITest*>(instance)->Run(db);
    plugin->ReleaseInstance(instance);
}

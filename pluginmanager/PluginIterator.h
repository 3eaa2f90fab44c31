#pragma once

#include "platform/Export.h"

namespace PluginManagerAPI
{

class IPlugin;
class PluginManager;

// A cursor over one manager's live registry. Created by PluginManager::CreateIterator or
// FindPlugin, destroyed by PluginManager::ReleaseIterator.
class HWPROBE_API PluginIterator
{
public:
    virtual ~PluginIterator();

    // Each returns the plug-in at the new position, or null past the end.
    IPlugin* First();
    IPlugin* Next();
    IPlugin* Current();

    PluginIterator(const PluginIterator&) = delete;
    PluginIterator& operator=(const PluginIterator&) = delete;

private:
    friend class PluginManager;
    PluginIterator(const PluginManager& manager, unsigned int index);

    unsigned int index;
    const PluginManager* manager;
};

} // namespace PluginManagerAPI

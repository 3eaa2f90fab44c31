#pragma once

#include "pluginmanager/PluginManager.h"

namespace PluginManagerAPI
{

// Hands a cursor back to its manager at the end of the scope, also when a plug-in throws
// during the walk.
class ScopedPluginIterator
{
public:
    // `iterator` comes from `manager` (CreateIterator or FindPlugin) and may be null.
    ScopedPluginIterator(PluginManager& manager, PluginIterator* iterator)
        : manager(manager), iterator(iterator)
    {
    }
    ~ScopedPluginIterator() { manager.ReleaseIterator(iterator); }

    ScopedPluginIterator(const ScopedPluginIterator&) = delete;
    ScopedPluginIterator& operator=(const ScopedPluginIterator&) = delete;

    PluginIterator* operator->() const { return iterator; }
    PluginIterator* Get() const { return iterator; }

private:
    PluginManager& manager;
    PluginIterator* iterator;
};

} // namespace PluginManagerAPI

/*
 * Walks the manager's plug-in list by index, not by vector iterator, so the list may grow or be
 * cleared between calls.
 */
#include "pluginmanager/PluginIterator.h"

#include "pluginmanager/PluginManager.h"

namespace PluginManagerAPI
{

PluginIterator::PluginIterator(const PluginManager& manager, unsigned int index)
    : index(index), manager(&manager)
{
}

PluginIterator::~PluginIterator() = default;

IPlugin* PluginIterator::First()
{
    index = 0;
    return Current();
}

IPlugin* PluginIterator::Next()
{
    ++index;
    return Current();
}

IPlugin* PluginIterator::Current()
{
    // Checked against the current size: with three plug-ins, index 3 gives null until a fourth is
    // registered.
    return index < manager->plugins.size() ? manager->plugins[index] : nullptr;
}

} // namespace PluginManagerAPI

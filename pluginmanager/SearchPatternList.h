#pragma once

#include "pluginmanager/SearchPattern.h"

#include <vector>

namespace PluginManagerAPI
{

// The places a manager searches, in order.
using SearchPatternList = std::vector<SearchPattern>;

} // namespace PluginManagerAPI

/*
 * Normalises one search place as it is built, so that a file name can be appended to the directory
 * directly.
 */
#include "pluginmanager/SearchPattern.h"

#include "platform/Directory.h"
#include "platform/ProgramPath.h"

namespace PluginManagerAPI
{

SearchPattern::SearchPattern(std::string directory, std::string pattern, bool recursive)
    : directory(platform::FoldPathCase(directory)), pattern(platform::ToLowerAscii(pattern)),
      recursive(recursive)
{
    // The stored member is tested, not the parameter it hides behind.
    if (this->directory.empty() || this->directory.back() != platform::PathSeparator())
    {
        this->directory += platform::PathSeparator();
    }
}

} // namespace PluginManagerAPI

#include "platform/ProgramPath.h"

namespace platform
{
namespace
{
// Null while the system's answer stands. A plain pointer: no code runs when hwprobe loads.
const char* overrideDirectory = nullptr;
} // namespace

std::string GetProgramDirectory()
{
    if (overrideDirectory != nullptr)
    {
        return overrideDirectory;
    }
    std::string path = GetProgramPath();
    return path.substr(0, path.rfind(PathSeparator()) + 1);
}

void OverrideProgramDirectory(const char* directory)
{
    overrideDirectory = directory;
}

} // namespace platform

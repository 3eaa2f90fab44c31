#include "platform/ProgramPath.h"

namespace platform
{

std::string GetProgramDirectory()
{
    std::string path = GetProgramPath();
    return path.substr(0, path.rfind(PathSeparator()) + 1);
}

} // namespace platform

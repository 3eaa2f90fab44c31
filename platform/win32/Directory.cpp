/*
 * Lists directories, splits and folds paths, and gives each directory an identity that a recursive
 * walk can compare. Failures come back as empty results, not as errors.
 */
#include "platform/Directory.h"

#include <shlwapi.h>
#include <windows.h>

namespace platform
{

// `directory` must end with a separator, because the pattern is simply appended: "plugins\" and
// "*.dll" search "plugins\*.dll". The names returned carry no directory, and "*" also yields "."
// and "..".
std::vector<std::string> ListDirectory(const std::string& directory, const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE listing = FindFirstFileA((directory + pattern).c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE)
    {
        return names;
    }
    do
    {
        names.push_back(entry.cFileName);
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
    return names;
}

bool IsDirectory(const std::string& path)
{
    return PathIsDirectoryA(path.c_str()) != FALSE;
}

std::string LastPathComponent(const std::string& path)
{
    return PathFindFileNameA(path.c_str());
}

std::string DirectoryIdentity(const std::string& path)
{
    // The volume and file index identify a directory whichever junction led to it.
    HANDLE directory =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Only FILE_FLAG_BACKUP_SEMANTICS lets CreateFileA open a directory; access 0 is enough to
    // query it.
    if (directory == INVALID_HANDLE_VALUE)
    {
        return std::string();
    }
    BY_HANDLE_FILE_INFORMATION information;
    const BOOL known = GetFileInformationByHandle(directory, &information);
    CloseHandle(directory);
    if (!known)
    {
        return std::string();
    }
    // The colons keep the numbers apart: without them 1, 23 and 12, 3 would look alike.
    return std::to_string(information.dwVolumeSerialNumber) + ":" +
           std::to_string(information.nFileIndexHigh) + ":" +
           std::to_string(information.nFileIndexLow);
}

std::string FoldPathCase(const std::string& path)
{
    return ToLowerAscii(path);
}

} // namespace platform

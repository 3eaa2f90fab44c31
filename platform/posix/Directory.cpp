/*
 * Lists directory entries by wildcard in a repeatable order and answers questions about paths.
 * ListDirectory filters entries through MatchesWildcard and sorts afterwards, because readdir
 * promises no order. Failed system calls show as empty or false results.
 */
#include "platform/Directory.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace platform
{
namespace
{

// Bytes outside A to Z, including those of UTF-8 sequences, stay unchanged.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Wildcard match with backtracking to the last "*": linear in practice, no recursion.
bool MatchesWildcard(const char* name, const char* pattern)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0')
    {
        if (*pattern == '*')
        {
            // The star first matches nothing; resume marks where its match ends.
            star = pattern++;
            resume = name;
        }
        else if (*pattern == '?' || (*pattern != '\0' && FoldAscii(*pattern) == FoldAscii(*name)))
        {
            ++pattern;
            ++name;
        }
        else if (star != nullptr)
        {
            // Lets the last star take one more character and retries: "*.txt" on "a.b.txt" fails
            // at "b", then succeeds from the second dot.
            pattern = star + 1;
            name = ++resume;
        }
        else
        {
            return false;
        }
    }
    // Stars left over match the empty rest.
    while (*pattern == '*')
    {
        ++pattern;
    }
    return *pattern == '\0';
}

} // namespace

std::vector<std::string> ListDirectory(const std::string& directory, const std::string& pattern)
{
    std::vector<std::string> names;
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr)
    {
        return names;
    }
    while (const dirent* entry = readdir(listing))
    {
        if (MatchesWildcard(entry->d_name, pattern.c_str()))
        {
            // The entries "." and ".." are listed too when the pattern matches them.
            names.push_back(entry->d_name);
        }
    }
    closedir(listing);
    // NTFS order: case-insensitive by name; names equal but for case (possible here) keep a
    // fixed order too.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b)
              {
                  const std::string foldedA = ToLowerAscii(a);
                  const std::string foldedB = ToLowerAscii(b);
                  return foldedA != foldedB ? foldedA < foldedB : a < b;
              });
    return names;
}

bool IsDirectory(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link to a directory counts.
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string LastPathComponent(const std::string& path)
{
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0: the whole path. A trailing slash
    // gives an empty name.
    return path.substr(path.rfind('/') + 1);
}

std::string DirectoryIdentity(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
    {
        return std::string();
    }
    // Inode numbers are unique only within one device, so both are needed.
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

std::string FoldPathCase(const std::string& path)
{
    return path;
}

} // namespace platform

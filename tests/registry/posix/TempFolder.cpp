/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <ftw.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace
{

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

} // namespace

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/hwprobe-registry-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
    {
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    }
    path = name.data();
}

TempFolder::~TempFolder()
{
    // FTW_DEPTH visits contents before their folder, since remove takes only empty folders;
    // FTW_PHYS keeps links from being followed.
    nftw(path.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

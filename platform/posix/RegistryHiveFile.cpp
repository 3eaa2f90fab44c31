#include "platform/posix/RegistryHiveFile.h"

#include "platform/Registry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

long ErrorOfErrno(int error)
{
    switch (error)
    {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

long Refuse(long error, const std::string& text, std::string* failure)
{
    *failure = text;
    return error;
}

// mkdir -p, with only the owner's rights on every folder it makes.
long MakeFolders(const std::string& folder, std::string* failure)
{
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1))
    {
        const std::string prefix = folder.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) == 0)
        {
            // The umask may have taken more than the group's and others' rights.
            chmod(prefix.c_str(), 0700);
        }
        else if (!prefix.empty() && errno != EEXIST)
        {
            const int error = errno;
            return Refuse(ErrorOfErrno(error),
                          "cannot make the folder " + prefix + ": " + std::strerror(error),
                          failure);
        }
        if (end == std::string::npos)
        {
            return ERROR_SUCCESS;
        }
    }
}

} // namespace

std::string LocateRegistryHive()
{
    const std::string chosen = Variable("HWPROBE_REGISTRY");
    if (!chosen.empty())
    {
        return chosen;
    }
    const std::string config = Variable("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/')
    {
        return config + "/hwprobe/registry.sqlite";
    }
    const std::string home = Variable("HOME");
    if (!home.empty())
    {
        return home + "/.config/hwprobe/registry.sqlite";
    }
    return std::string();
}

long PrepareRegistryHiveFile(const std::string& path, std::string* failure)
{
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
    {
        const long made = MakeFolders(path.substr(0, slash), failure);
        if (made != ERROR_SUCCESS)
        {
            return made;
        }
    }
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file >= 0)
    {
        fchmod(file, 0600);
        close(file);
        return ERROR_SUCCESS;
    }
    if (errno != EEXIST)
    {
        const int error = errno;
        return Refuse(ErrorOfErrno(error), std::string("cannot be made: ") + std::strerror(error),
                      failure);
    }
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
    {
        const int error = errno;
        return Refuse(ErrorOfErrno(error), std::string("cannot be read: ") + std::strerror(error),
                      failure);
    }
    if (!S_ISREG(status.st_mode))
    {
        return Refuse(ERROR_ACCESS_DENIED, "is not a file", failure);
    }
    // The superuser may write anything, so a file without any write right counts as read-only
    // for it too.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0)
    {
        return Refuse(ERROR_ACCESS_DENIED, "is read-only", failure);
    }
    return ERROR_SUCCESS;
}

} // namespace platform

/*
 * Checks and prepares the file a registry hive lives in, using plain file calls so that SQLite is
 * not needed to judge it. For reading, LookAt settles what stands at the path and CheckHeader then
 * judges the first 100 bytes and the size. For writing, PrepareRegistryHiveFile first makes the
 * folders, runs that same inspection, tests rights and free space, and creates an empty file if
 * there is none. A refusal pairs a Windows error code with a text that starts at its verb, so that
 * the hive's name can stand before it. The one state shared between calls is the hive last warned
 * about, guarded by a mutex.
 */
#include "platform/posix/RegistryHiveFile.h"

#include "platform/Registry.h"
#include "platform/posix/RegistryHive.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform
{
namespace
{

// The database header's fields that tell a sound hive of ours (all big-endian).
const char Magic[] = "SQLite format 3";
const size_t HeaderSize = 100;
// Offsets count from the file's first byte. The page size takes two bytes there, the other fields
// four.
const size_t PageSizeOffset = 16;
const size_t ChangeCounterOffset = 24;
const size_t PageCountOffset = 28;
const size_t UserVersionOffset = 60;
const size_t ApplicationIdOffset = 68;
const size_t ValidForOffset = 92;

// Room SQLite needs beside a hive it opens as a writer, for its shared-memory index and a log.
// With less, it fails while making them and leaves them half made.
const unsigned long long Room = 256 * 1024;

// The last hive whose loose rights were reported; constant-initialised, like all state here.
std::mutex warnedLock;
// Read and written only while warnedLock is held.
char warnedHive[4096];

// An unset variable and one set to nothing both come back empty, so callers need just one test.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Sorts errno by what the user can do about it: gain a right, correct the path or free some space.
// A read-only file system counts as a missing right, and a file standing where a folder should be
// counts as a wrong path. The rest become a plain I/O failure.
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

// Hands the code back so that a caller can fill in the reason and return in one statement.
long Refuse(long error, const std::string& text, std::string* failure)
{
    *failure = text;
    return error;
}

// The result can be passed to a file call as it is: "/a/b" gives "/a", "/b" gives "/" rather than
// an empty string, and a bare "b" gives ".", the working folder.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Takes at most four bytes, as earlier ones would be shifted out of the result. The bytes 0x10
// 0x00 give 16 << 8 | 0 = 4096.
uint32_t BigEndian(const unsigned char* bytes, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
    {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Counts the blocks open to ordinary users, not those kept back for the superuser. The count is
// widened before it is multiplied, so a large disk cannot overflow a 32-bit type. Exactly 64 free
// blocks of 4096 bytes are enough; a folder that cannot be measured counts as having no room.
bool HasRoom(const std::string& folder)
{
    struct statvfs space;
    return statvfs(folder.c_str(), &space) == 0 &&
           static_cast<unsigned long long>(space.f_bavail) * space.f_frsize >= Room;
}

// A write-ahead log or a rollback journal beside the hive: SQLite takes the file's newest pages
// from the one, or puts back its old ones from the other.
bool HasLog(const std::string& path)
{
    // Existence alone decides, so a log without a byte counts too, and one that stat cannot reach
    // counts as absent.
    struct stat status;
    return stat((path + "-wal").c_str(), &status) == 0 ||
           stat((path + "-journal").c_str(), &status) == 0;
}

// For a file whose SQLite format or hive mark was recognised, which is why the advice is to
// restore it rather than to choose another.
long Damaged(const std::string& detail, std::string* failure)
{
    return Refuse(ERROR_BADDB,
                  "is damaged (" + detail +
                      ") and was left unchanged; restore it from a backup, or move it away to "
                      "start an empty one",
                  failure);
}

// The detail follows the word "hive" directly, so it is either empty or starts with a space.
long NotAHive(const std::string& detail, std::string* failure)
{
    return Refuse(ERROR_BADDB,
                  "is not a registry hive" + detail +
                      " and was left unchanged; point HWPROBE_REGISTRY at another file, or move "
                      "this one away",
                  failure);
}

// Reads the header of the regular file `path` and checks what it can without SQLite: the
// format, the marks of our hive, its version, and that the file is as long as the header says.
long CheckHeader(const std::string& path, RegistryHiveFileKind* kind, std::string* failure)
{
    // O_CLOEXEC keeps the descriptor out of programs started by another thread meanwhile.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
    {
        // Saved first, because building the text below may change errno.
        const int error = errno;
        return Refuse(ErrorOfErrno(error),
                      std::string("cannot be read (") + std::strerror(error) +
                          "); check the file and its folder",
                      failure);
    }
    unsigned char header[HeaderSize];
    size_t got = 0;
    int readError = 0;
    // A read may deliver fewer bytes than asked for, so the loop goes on until the header is full,
    // the file ends (step is 0) or an error is kept. An interrupted read leaves readError at 0 and
    // is tried again. The starting value of step merely lets the loop begin.
    for (ssize_t step = 1; got < HeaderSize && step != 0 && readError == 0;)
    {
        step = read(file, header + got, HeaderSize - got);
        readError = step < 0 && errno != EINTR ? errno : 0;
        got += step > 0 ? static_cast<size_t>(step) : 0;
    }
    struct stat status;
    // Measured through the open descriptor, so the size belongs to the very file the header came
    // from, even if the path has been given to another one since.
    const bool measured = fstat(file, &status) == 0;
    close(file);
    // A failed fstat leaves readError at 0, so the text falls back to EIO.
    if (readError != 0 || !measured)
    {
        return Refuse(ERROR_REGISTRY_IO_FAILED,
                      std::string("cannot be read (") + std::strerror(readError ? readError : EIO) +
                          "); check the disk and the file",
                      failure);
    }
    // An empty file with a log beside it may have its first pages in the log: SQLite reads it.
    *kind = got == 0 && !HasLog(path) ? RegistryHiveFileKind::Empty : RegistryHiveFileKind::Hive;
    // Without a byte there is no header to judge, and both kinds set above are accepted.
    if (got == 0)
    {
        return ERROR_SUCCESS;
    }
    // The comparison takes in the terminating zero, which is the 16th byte of SQLite's signature.
    // A file shorter than that cannot be told from a foreign one; from 16 to 99 bytes it is known
    // as a database and is reported as damaged below.
    if (got < sizeof Magic || std::memcmp(header, Magic, sizeof Magic) != 0)
    {
        return NotAHive("", failure);
    }
    if (got < HeaderSize)
    {
        return Damaged("it ends inside its header", failure);
    }
    const uint32_t application = BigEndian(header + ApplicationIdOffset, 4);
    const uint32_t version = BigEndian(header + UserVersionOffset, 4);
    // The application id alone makes the file ours. The version is compared with
    // RegistryHive::Version only after that, since another program's number there would mean
    // nothing to us.
    const bool ours = application == RegistryHive::ApplicationId;
    // An unmarked database may be a hive whose making was cut short; RegistryHive looks inside.
    if (!ours && (application != 0 || version != 0))
    {
        return NotAHive(" (it is a database of another program)", failure);
    }
    if (ours && version > static_cast<uint32_t>(RegistryHive::Version))
    {
        return Refuse(ERROR_BADDB,
                      "is a hive of version " + std::to_string(version) +
                          ", newer than this program reads (" +
                          std::to_string(RegistryHive::Version) +
                          "), and was left unchanged; use a newer hwprobe, or point "
                          "HWPROBE_REGISTRY at another file",
                      failure);
    }
    // Version 0 is refused only together with our mark; with neither mark nor version the file
    // goes on to the page checks.
    if (ours && version == 0)
    {
        return Damaged("it carries no version", failure);
    }
    // Two bytes cannot hold 65536, so the format writes that size as 1.
    uint32_t pageSize = BigEndian(header + PageSizeOffset, 2);
    pageSize = pageSize == 1 ? 65536 : pageSize;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 5000 & 4999
    // is not. The upper limit needs no test, as the field cannot give more than 65536.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
    {
        return ours ? Damaged("its page size is not one SQLite writes", failure)
                    : NotAHive("", failure);
    }
    // With a log beside it, the file may be shorter than its header says: a checkpoint cut short
    // leaves it so until the next one finishes it.
    const unsigned long long size = static_cast<unsigned long long>(status.st_size);
    const uint32_t pages = BigEndian(header + PageCountOffset, 4);
    // SQLite's page count holds only if the change counter equals the valid-for number. A writer
    // too old to keep the count raises the counter alone, and the stale count must not condemn the
    // file.
    const bool pagesValid =
        pages != 0 && std::memcmp(header + ChangeCounterOffset, header + ValidForOffset, 4) == 0;
    // With 3 pages of 4096 bytes the file needs 12288: 8192 is refused, and so is 12290, which is
    // no whole number of pages, but 16384 passes, as a longer file is allowed. The product is
    // taken in 64 bits because it can exceed 32.
    if (!HasLog(path) && (size % pageSize != 0 ||
                          (pagesValid && size < static_cast<unsigned long long>(pages) * pageSize)))
    {
        const std::string detail = "it is shorter than its header says: " + std::to_string(size) +
                                   " bytes where the header counts " + std::to_string(pages) +
                                   " pages of " + std::to_string(pageSize);
        return ours ? Damaged(detail, failure) : NotAHive("", failure);
    }
    return ERROR_SUCCESS;
}

// What is at `path`, following links: ERROR_SUCCESS with `exists`, or the refusal of what is
// there instead of a file.
long LookAt(const std::string& path, bool* exists, std::string* failure)
{
    struct stat status;
    *exists = false;
    // lstat does not follow a link, so a dangling link is told apart from an empty place. ENOENT
    // also covers a missing folder on the way, which for a reader is the same as no hive.
    if (lstat(path.c_str(), &status) != 0)
    {
        const int error = errno;
        if (error == ENOENT)
        {
            return ERROR_SUCCESS;
        }
        return Refuse(ErrorOfErrno(error),
                      std::string("cannot be reached (") + std::strerror(error) +
                          "); check the folders on its way, or point HWPROBE_REGISTRY elsewhere",
                      failure);
    }
    // The stat call replaces the link's status with its target's, so the tests for a folder and a
    // regular file below judge the target.
    if (S_ISLNK(status.st_mode) && stat(path.c_str(), &status) != 0)
    {
        const int error = errno;
        char target[4096] = {};
        // readlink writes no terminating zero, so the string is built from the returned length.
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        const std::string to = length > 0 ? std::string(target, length) : std::string("?");
        if (error == ENOENT)
        {
            return Refuse(ERROR_PATH_NOT_FOUND,
                          "is a symbolic link to " + to +
                              ", which does not exist; make the link point at a hive, or "
                              "remove it",
                          failure);
        }
        return Refuse(ErrorOfErrno(error),
                      "is a symbolic link to " + to + ", which cannot be reached (" +
                          std::strerror(error) + "); repair the link, or remove it",
                      failure);
    }
    if (S_ISDIR(status.st_mode))
    {
        return Refuse(ERROR_ACCESS_DENIED,
                      "is a folder, not a file; point HWPROBE_REGISTRY at a file, or move the "
                      "folder away",
                      failure);
    }
    if (!S_ISREG(status.st_mode))
    {
        return Refuse(ERROR_ACCESS_DENIED,
                      "is not a regular file; point HWPROBE_REGISTRY at a file", failure);
    }
    *exists = true;
    return ERROR_SUCCESS;
}

// mkdir -p, with only the owner's rights on every folder it makes.
long MakeFolders(const std::string& folder, std::string* failure)
{
    // Starts at 1 to pass over a leading slash: "/a/b" gives the prefixes "/a" and "/a/b", the
    // last when find returns npos. A prefix that exists keeps its rights. A file in a folder's
    // place gives EEXIST as well, and is refused once something below it is tried.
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
                          "cannot be made, as its folder " + prefix + " cannot be made (" +
                              std::strerror(error) +
                              "); make it yourself, or point HWPROBE_REGISTRY elsewhere",
                          failure);
        }
        if (end == std::string::npos)
        {
            return ERROR_SUCCESS;
        }
    }
}

// The superuser may write anything, so a file without any write right counts as read-only for
// it too.
bool MayWriteFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 &&
           (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(path.c_str(), W_OK) == 0;
}

// The mask drops the file type, so 0100644 becomes "644".
std::string Octal(unsigned mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03o", mode & 0777);
    return text;
}

} // namespace

std::string LocateRegistryHive()
{
    // Taken as it stands, relative or not, and it names the file itself; the other two variables
    // name a folder that the rest of the path is added to.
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

// The return value has to be tested before the kind: a refusal can leave Missing when LookAt
// refuses, or Hive when the header was read but rejected.
long InspectRegistryHiveFile(const std::string& path, RegistryHiveFileKind* kind,
                             std::string* failure)
{
    bool exists = false;
    const long looked = LookAt(path, &exists, failure);
    *kind = RegistryHiveFileKind::Missing;
    if (looked != ERROR_SUCCESS || !exists)
    {
        return looked;
    }
    return CheckHeader(path, kind, failure);
}

// The folders come first because the later steps look inside them. The content is judged before
// the rights, so a foreign or damaged file is refused for what it is and not for being read-only.
long PrepareRegistryHiveFile(const std::string& path, RegistryHiveFileKind* kind,
                             std::string* failure)
{
    const long made = MakeFolders(FolderOf(path), failure);
    if (made != ERROR_SUCCESS)
    {
        return made;
    }
    const long inspected = InspectRegistryHiveFile(path, kind, failure);
    if (inspected != ERROR_SUCCESS)
    {
        return inspected;
    }
    if (access(FolderOf(path).c_str(), W_OK) != 0)
    {
        // SQLite keeps its log beside the hive: without it nothing can be saved.
        const int error = errno;
        return Refuse(ErrorOfErrno(error),
                      std::string(*kind == RegistryHiveFileKind::Missing ? "cannot be made"
                                                                         : "cannot be changed") +
                          ", as its folder " + FolderOf(path) + " cannot be written (" +
                          std::strerror(error) +
                          "); make the folder writable, or point HWPROBE_REGISTRY elsewhere",
                      failure);
    }
    if (!HasRoom(FolderOf(path)))
    {
        return Refuse(ERROR_DISK_FULL,
                      "cannot be written, as the disk is full (its folder " + FolderOf(path) +
                          " has less than 256 KiB free); free some space, then try again",
                      failure);
    }
    // An existing file is not touched here, neither its bytes nor its mode.
    if (*kind != RegistryHiveFileKind::Missing)
    {
        return MayWriteFile(path)
                   ? ERROR_SUCCESS
                   : Refuse(ERROR_ACCESS_DENIED,
                            "is read-only, so nothing can be saved in it; make it writable "
                            "(chmod u+w " +
                                path + "), or point HWPROBE_REGISTRY at another file",
                            failure);
    }
    // O_EXCL makes the call fail if anything, even a link, has appeared at the path since the
    // inspection, so another process's file is never taken for our new one.
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0 && errno == EEXIST)
    {
        // Another process made it since we looked: check what it made.
        return PrepareRegistryHiveFile(path, kind, failure);
    }
    if (file < 0)
    {
        const int error = errno;
        return Refuse(ErrorOfErrno(error),
                      std::string("cannot be made (") + std::strerror(error) +
                          "); check its folder, or point HWPROBE_REGISTRY elsewhere",
                      failure);
    }
    // The umask also cuts the mode given to open: 0277 would leave 0400, which the owner could not
    // write.
    fchmod(file, 0600);
    close(file);
    *kind = RegistryHiveFileKind::Empty;
    return ERROR_SUCCESS;
}

RegistryHiveReadAccess ChooseRegistryHiveReadAccess(const std::string& path)
{
    const std::string folder = FolderOf(path);
    // The folder's right matters as much as the file's, since SQLite creates and removes its own
    // files there.
    if (HasRoom(folder) && MayWriteFile(path) && access(folder.c_str(), W_OK) == 0)
    {
        return RegistryHiveReadAccess::ReadWrite;
    }
    // A log may hold pages the hive file lacks, so the hive is treated as unchanging only when
    // there is none.
    return HasLog(path) ? RegistryHiveReadAccess::ReadOnly : RegistryHiveReadAccess::Immutable;
}

void WarnOfLooseRegistryHiveRights(const std::string& path)
{
    struct stat file;
    struct stat folder;
    const std::string folderPath = FolderOf(path);
    // The mask keeps the rights of group and others: 0640 leaves 040 and is loose, 0600 leaves 0.
    // If stat fails, the mode is not looked at and nothing is reported for that path.
    const bool looseFile = stat(path.c_str(), &file) == 0 && (file.st_mode & 077) != 0;
    const bool looseFolder = stat(folderPath.c_str(), &folder) == 0 && (folder.st_mode & 077) != 0;
    if (!looseFile && !looseFolder)
    {
        return;
    }
    {
        // The path is stored before the warning is printed, so a second thread with the same hive
        // stays quiet. The lock is let go before the slower output.
        std::lock_guard<std::mutex> hold(warnedLock);
        if (path == warnedHive)
        {
            return;
        }
        std::snprintf(warnedHive, sizeof warnedHive, "%s", path.c_str());
    }
    if (looseFile)
    {
        std::fprintf(stderr,
                     "hwprobe: warning: others may read or write the registry file %s (mode "
                     "%s); set it to yours alone with chmod 600 %s\n",
                     path.c_str(), Octal(file.st_mode).c_str(), path.c_str());
    }
    if (looseFolder)
    {
        std::fprintf(stderr,
                     "hwprobe: warning: others may read or write the folder %s of the registry "
                     "file %s (mode %s); set it to yours alone with chmod 700 %s, or point "
                     "HWPROBE_REGISTRY at a file in a folder of your own\n",
                     folderPath.c_str(), path.c_str(), Octal(folder.st_mode).c_str(),
                     folderPath.c_str());
    }
}

} // namespace platform

#pragma once

#include <string>

namespace platform
{

// What the checks below found at the hive's path.
enum class RegistryHiveFileKind
{
    Missing, // nothing there: a hive that was never written
    Empty,   // a file without a byte: a hive about to be made
    Hive     // a file whose header is a sound hive of ours (or an unmarked database, which
             // RegistryHive tells apart by its contents)
};

// How a hive that is only read gets opened.
enum class RegistryHiveReadAccess
{
    ReadWrite, // as a writer does, so that SQLite removes its -wal and -shm files again on close
    ReadOnly,  // without the right to change it; SQLite uses the -wal and -shm files already there
    Immutable  // as a file nobody changes: no locks and no files beside it
};

// Where the hive lives: $HWPROBE_REGISTRY if set, else $XDG_CONFIG_HOME/hwprobe/registry.sqlite
// (when that is an absolute path), else ~/.config/hwprobe/registry.sqlite. Empty when there is
// no home to put it in.
std::string LocateRegistryHive();

// For reading: what is at `path`. A refused file (no regular file, a dangling link, no hive of
// ours by its header, a hive of a newer version, a truncated one) gives the Windows error code
// with the reason in `failure`. Only the file's first bytes and its size are read, with plain
// reads: SQLite creates files beside a database it opens, so a file must pass this first.
long InspectRegistryHiveFile(const std::string& path, RegistryHiveFileKind* kind,
                             std::string* failure);

// For writing: makes the hive's missing folders (mode 0700) and, when there is no file yet, an
// empty one (mode 0600), so that SQLite never creates it with looser rights; then checks it as
// InspectRegistryHiveFile does. A file or folder that cannot be written is refused: a hive that
// cannot keep a change is not taken for a working one.
long PrepareRegistryHiveFile(const std::string& path, RegistryHiveFileKind* kind,
                             std::string* failure);

// How to open the existing hive `path` only to read it: as a writer when this process may
// change the file and its folder and the disk has room for SQLite's files beside it; else
// without any file of its own beside it when there is no write-ahead log to read (no writer can
// work on a hive whose log it cannot make); else read-only.
RegistryHiveReadAccess ChooseRegistryHiveReadAccess(const std::string& path);

// Warns on standard error, once per process and file, when others may read or write the hive
// `path` or its folder, naming the mode to set. The file and folder are left as they are.
void WarnOfLooseRegistryHiveRights(const std::string& path);

} // namespace platform

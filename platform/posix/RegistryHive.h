#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <string>

struct sqlite3;

namespace platform
{

// The SQLite connection to one hive file. Opening checks that the file is a sound hive of ours
// (header, version, schema) before anything is written to it: garbage, another program's
// database, a damaged hive and a hive of a newer version are refused and left as they are. A
// fresh (empty) file gets the schema and the predefined root keys when it is opened for
// writing. Opened only for reading, the hive is never changed, and a hive that does not exist
// yet reads as an empty one, without making a file.
class RegistryHive
{
public:
    // The schema this code reads and writes, kept in PRAGMA user_version.
    static const int Version = 1;
    // "HWPR" in PRAGMA application_id: tells our hive from other SQLite files.
    static const int64_t ApplicationId = 0x48575052;

    RegistryHive() = default;
    ~RegistryHive();
    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;

    // ERROR_SUCCESS, or a Windows error code with the reason kept for TakeFailure.
    long Open(const std::string& path, bool write);

    // Whether it was opened for writing.
    bool ForWriting() const { return forWriting; }

    sqlite3* Connection() const { return connection; }

    // The id of a predefined root's key (its handle's offset from HKEY_CLASSES_ROOT, plus one);
    // 0 for any other handle.
    static int64_t RootKeyId(HKEY root);

    // Runs SQL without parameters; ERROR_SUCCESS or the failure as Fail maps it.
    long Execute(const char* sql);

    // Maps a failed SQLite result to a Windows error code and keeps a sentence that says what
    // it means for the file and what to do.
    long Fail(int result);

    // The reason of the last failure, a sentence naming the file, once; empty when there was
    // none.
    std::string TakeFailure();

private:
    long Refuse(long error, const std::string& reason);
    long OpenFile(bool* onDisk);
    long Connect(const std::string& name, int flags);
    long OpenEmpty();
    long SwitchToWriteAheadLog();
    long Check();
    long Initialize();

    sqlite3* connection = nullptr;
    bool fresh = false;
    bool forWriting = false;
    std::string path;
    std::string failure;
};

} // namespace platform

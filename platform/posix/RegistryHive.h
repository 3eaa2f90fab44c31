#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <string>

struct sqlite3;

namespace platform
{

// The SQLite connection to one hive file. Opening checks that the file is a hive of ours
// before anything is written to it: garbage, another program's database and a hive of a newer
// version are refused and left as they are. A fresh (empty) file gets the schema and the
// predefined root keys.
class RegistryHive
{
public:
    // The schema this code reads and writes, kept in PRAGMA user_version.
    static const int Version = 1;

    RegistryHive() = default;
    ~RegistryHive();
    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;

    // ERROR_SUCCESS, or a Windows error code with the reason kept for TakeFailure.
    long Open(const std::string& path);

    sqlite3* Connection() const { return connection; }

    // The id of a predefined root's key (its handle's offset from HKEY_CLASSES_ROOT, plus one);
    // 0 for any other handle.
    static int64_t RootKeyId(HKEY root);

    // Runs SQL without parameters; ERROR_SUCCESS or the failure as Fail maps it.
    long Execute(const char* sql);

    // Maps a failed SQLite result to a Windows error code and keeps SQLite's reason.
    long Fail(int result);

    // The reason of the last failure, naming the file, once; empty when there was none.
    std::string TakeFailure();

private:
    long Refuse(long error, const std::string& reason);
    long Check();
    long Initialize();

    sqlite3* connection = nullptr;
    bool fresh = false;
    std::string path;
    std::string failure;
};

} // namespace platform

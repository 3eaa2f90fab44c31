#include "platform/posix/RegistryHive.h"

#include "platform/Registry.h"
#include "platform/posix/RegistryHiveFile.h"
#include "platform/posix/RegistryTransaction.h"
#include "platform/posix/SqliteStatement.h"

#include <sqlite3.h>

namespace platform
{
namespace
{

// "HWPR" in PRAGMA application_id: tells our hive from other SQLite files.
const int64_t ApplicationId = 0x48575052;

// Long enough for the other process's transaction, which holds the write lock only briefly.
const int BusyTimeoutMilliseconds = 10000;

// Names are compared and ordered by `folded`, the name with ASCII letters in lower case, which
// is the order in which the registry enumerates. Root keys have parent 0; their ids are fixed
// (see RootKeyId). AUTOINCREMENT keeps the id of a deleted key from being given to a new one, so
// a handle that outlived its key never reaches another.
const char* const Schema = R"(
CREATE TABLE keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE (parent, folded));
CREATE TABLE vals(
    key INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY (key, folded)) WITHOUT ROWID;
INSERT INTO keys(id, parent, name, folded) VALUES
    (1, 0, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),
    (2, 0, 'HKEY_CURRENT_USER', 'hkey_current_user'),
    (3, 0, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),
    (4, 0, 'HKEY_USERS', 'hkey_users'),
    (6, 0, 'HKEY_CURRENT_CONFIG', 'hkey_current_config');
)";

} // namespace

RegistryHive::~RegistryHive()
{
    sqlite3_close_v2(connection);
}

int64_t RegistryHive::RootKeyId(HKEY root)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(root);
    const uintptr_t first = reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT);
    if (root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE ||
        root == HKEY_USERS || root == HKEY_CURRENT_CONFIG)
    {
        return static_cast<int64_t>(value - first) + 1;
    }
    return 0;
}

long RegistryHive::Refuse(long error, const std::string& reason)
{
    failure = "registry hive " + path + ": " + reason;
    return error;
}

long RegistryHive::Fail(int result)
{
    std::string reason = sqlite3_errstr(result);
    if (connection != nullptr && sqlite3_errcode(connection) == (result & 0xff))
    {
        reason = sqlite3_errmsg(connection);
    }
    switch (result & 0xff)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Refuse(ERROR_BUSY, reason);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Refuse(ERROR_BADDB, reason);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Refuse(ERROR_ACCESS_DENIED, reason);
    case SQLITE_FULL:
        return Refuse(ERROR_DISK_FULL, reason);
    case SQLITE_NOMEM:
        return Refuse(ERROR_NOT_ENOUGH_MEMORY, reason);
    case SQLITE_TOOBIG:
        return Refuse(ERROR_INVALID_PARAMETER, reason);
    default:
        return Refuse(ERROR_REGISTRY_IO_FAILED, reason);
    }
}

std::string RegistryHive::TakeFailure()
{
    std::string taken;
    taken.swap(failure);
    return taken;
}

long RegistryHive::Execute(const char* sql)
{
    const int result = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
    return result == SQLITE_OK ? ERROR_SUCCESS : Fail(result);
}

long RegistryHive::Open(const std::string& file)
{
    path = file;
    std::string reason;
    const long prepared = PrepareRegistryHiveFile(path, &reason);
    if (prepared != ERROR_SUCCESS)
    {
        return Refuse(prepared, reason);
    }
    // Without SQLITE_OPEN_CREATE: the file was made above, with our rights, or already existed.
    const int opened = sqlite3_open_v2(path.c_str(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK)
    {
        return Fail(opened);
    }
    if (sqlite3_db_readonly(connection, "main") != 0)
    {
        return Refuse(ERROR_ACCESS_DENIED, "is read-only");
    }
    sqlite3_busy_timeout(connection, BusyTimeoutMilliseconds);
    // The file is data: no SQL functions called from its schema, no writes to the schema itself.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    const long checked = Check();
    if (checked != ERROR_SUCCESS)
    {
        return checked;
    }
    // WAL: readers never wait for the writer. FULL: a commit is on disk before it is reported,
    // so neither a killed process nor a lost machine takes back a write that succeeded.
    long result = Execute("PRAGMA journal_mode = WAL");
    if (result == ERROR_SUCCESS)
    {
        result = Execute("PRAGMA synchronous = FULL");
    }
    return result == ERROR_SUCCESS ? Initialize() : result;
}

// Reads only the header and the schema table, so nothing is written to a file we refuse.
long RegistryHive::Check()
{
    SqliteStatement header(connection, "SELECT (SELECT application_id FROM pragma_application_id),"
                                       " (SELECT user_version FROM pragma_user_version),"
                                       " (SELECT count(*) FROM sqlite_schema)");
    const int result = header.Step();
    if ((result & 0xff) == SQLITE_NOTADB || (result & 0xff) == SQLITE_CORRUPT)
    {
        return Refuse(ERROR_BADDB, std::string("is not a registry hive (") +
                                       sqlite3_errstr(result) + "); the file was left unchanged");
    }
    if (result != SQLITE_ROW)
    {
        return Fail(result);
    }
    const int64_t application = header.ColumnInteger(0);
    const int64_t version = header.ColumnInteger(1);
    const int64_t objects = header.ColumnInteger(2);
    fresh = application == 0 && version == 0 && objects == 0;
    if (fresh)
    {
        return ERROR_SUCCESS;
    }
    if (application != ApplicationId || version <= 0)
    {
        return Refuse(ERROR_BADDB, "is not a registry hive (a database of another program); "
                                   "the file was left unchanged");
    }
    if (version > Version)
    {
        return Refuse(ERROR_BADDB, "is a hive of version " + std::to_string(version) +
                                       ", newer than this program reads (" +
                                       std::to_string(Version) + "); the file was left unchanged");
    }
    return ERROR_SUCCESS;
}

// Another process may be giving the same fresh file its schema: whoever takes the write lock
// first does it, the other finds it done.
long RegistryHive::Initialize()
{
    if (!fresh)
    {
        return ERROR_SUCCESS;
    }
    RegistryTransaction transaction(*this, true);
    long result = transaction.Begun();
    if (result == ERROR_SUCCESS)
    {
        result = Check();
    }
    if (result == ERROR_SUCCESS && fresh)
    {
        const std::string marks = "PRAGMA application_id = " + std::to_string(ApplicationId) +
                                  "; PRAGMA user_version = " + std::to_string(Version);
        result = Execute(Schema);
        if (result == ERROR_SUCCESS)
        {
            result = Execute(marks.c_str());
        }
    }
    return result == ERROR_SUCCESS ? transaction.Commit() : result;
}

} // namespace platform

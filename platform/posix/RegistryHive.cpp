#include "platform/posix/RegistryHive.h"

#include "platform/Registry.h"
#include "platform/posix/RegistryHiveFile.h"
#include "platform/posix/RegistryTransaction.h"
#include "platform/posix/SqliteStatement.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <thread>

namespace platform
{
namespace
{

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

// Every table and index of a database with the statement that made it, in one text. SQLite
// keeps each statement as it was given, so a hive made by Schema gives the same text as a
// database in memory made by it.
const char* const SchemaListing =
    "SELECT group_concat(type || ' ' || name || ' ' || tbl_name || ' ' || ifnull(sql, ''), "
    "char(10)) FROM (SELECT * FROM sqlite_schema ORDER BY type, name)";

const char* const RootCount =
    "SELECT count(*) FROM keys WHERE parent = 0 AND id IN (1, 2, 3, 4, 6)";
const int RootKeys = 5;

// A file: URI for `path` that opens it as a file nobody changes (no locks, no files beside
// it). Only letters, digits and a few marks stand for themselves in a URI's path.
std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (const unsigned char c : path)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '-' || c == '_' ||
                           c == '~';
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += plain ? std::string(1, static_cast<char>(c)) : std::string(escaped);
    }
    return uri + "?immutable=1";
}

std::string Listing(sqlite3* connection)
{
    SqliteStatement list(connection, SchemaListing);
    return list.Step() == SQLITE_ROW ? list.ColumnText(0) : std::string();
}

// The listing of the schema a hive of this version has.
std::string ExpectedListing()
{
    sqlite3* reference = nullptr;
    std::string listing;
    if (sqlite3_open_v2(":memory:", &reference, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK &&
        sqlite3_exec(reference, Schema, nullptr, nullptr, nullptr) == SQLITE_OK)
    {
        listing = Listing(reference);
    }
    sqlite3_close_v2(reference);
    return listing;
}

const char* const RestoreAdvice =
    "; restore it from a backup, or move it away to start an empty one";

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
    failure = "the registry file " + path + " " + reason + ".";
    return error;
}

long RegistryHive::Fail(int result)
{
    // SQLite reports a full disk met while it makes its shared-memory index as an I/O error.
    const int system = connection != nullptr ? sqlite3_system_errno(connection) : 0;
    if ((result & 0xff) == SQLITE_IOERR && (system == ENOSPC || system == EDQUOT))
    {
        result = SQLITE_FULL;
    }
    switch (result & 0xff)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Refuse(ERROR_BUSY, "is held by another program for too long; try again when it "
                                  "has finished");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Refuse(ERROR_BADDB,
                      std::string("is damaged (its contents are malformed)") + RestoreAdvice);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Refuse(ERROR_ACCESS_DENIED,
                      "cannot be written, as the file or its folder is read-only; make both "
                      "writable, or point HWPROBE_REGISTRY elsewhere");
    case SQLITE_FULL:
        return Refuse(ERROR_DISK_FULL,
                      "cannot be written, as the disk is full; free some space, then try again");
    case SQLITE_NOMEM:
        return Refuse(ERROR_NOT_ENOUGH_MEMORY,
                      "cannot be used, as there is not enough memory; close other programs, "
                      "then try again");
    case SQLITE_TOOBIG:
        return Refuse(ERROR_INVALID_PARAMETER, "cannot hold a value this large; store less");
    default:
        return Refuse(ERROR_REGISTRY_IO_FAILED, std::string("cannot be read or written (") +
                                                    sqlite3_errstr(result) +
                                                    "); check the disk and the file, then try "
                                                    "again");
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

long RegistryHive::Connect(const std::string& name, int flags)
{
    const int opened =
        sqlite3_open_v2(name.c_str(), &connection, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK)
    {
        return Fail(opened);
    }
    sqlite3_busy_timeout(connection, BusyTimeoutMilliseconds);
    // The file is data: no SQL functions called from its schema, no writes to the schema itself.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return ERROR_SUCCESS;
}

// What a hive that was never written reads as: the root keys and nothing else.
long RegistryHive::OpenEmpty()
{
    sqlite3_close_v2(connection);
    connection = nullptr;
    const long result = Connect(":memory:", SQLITE_OPEN_READWRITE);
    return result == ERROR_SUCCESS ? Execute(Schema) : result;
}

long RegistryHive::Open(const std::string& file, bool write)
{
    path = file;
    forWriting = write;
    bool onDisk = false;
    const long result = OpenFile(&onDisk);
    // Only about a file in use: a refused one has its own message.
    if (result == ERROR_SUCCESS && onDisk)
    {
        WarnOfLooseRegistryHiveRights(path);
    }
    return result;
}

long RegistryHive::OpenFile(bool* onDisk)
{
    RegistryHiveFileKind kind = RegistryHiveFileKind::Missing;
    std::string reason;
    const long prepared = forWriting ? PrepareRegistryHiveFile(path, &kind, &reason)
                                     : InspectRegistryHiveFile(path, &kind, &reason);
    if (prepared != ERROR_SUCCESS)
    {
        return Refuse(prepared, reason);
    }
    *onDisk = kind != RegistryHiveFileKind::Missing;
    if (!forWriting && kind != RegistryHiveFileKind::Hive)
    {
        return OpenEmpty();
    }
    // Without SQLITE_OPEN_CREATE: the file was made above, with our rights, or already existed.
    long result = ERROR_SUCCESS;
    switch (forWriting ? RegistryHiveReadAccess::ReadWrite : ChooseRegistryHiveReadAccess(path))
    {
    case RegistryHiveReadAccess::ReadWrite:
        result = Connect(path, SQLITE_OPEN_READWRITE);
        break;
    case RegistryHiveReadAccess::ReadOnly:
        result = Connect(path, SQLITE_OPEN_READONLY);
        break;
    case RegistryHiveReadAccess::Immutable:
        result = Connect(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        break;
    }
    if (result == ERROR_SUCCESS && forWriting && sqlite3_db_readonly(connection, "main") != 0)
    {
        result = Refuse(ERROR_ACCESS_DENIED,
                        "is read-only, so nothing can be saved in it; make it writable, or "
                        "point HWPROBE_REGISTRY at another file");
    }
    if (result == ERROR_SUCCESS)
    {
        result = Check();
    }
    if (result != ERROR_SUCCESS || !forWriting)
    {
        // A reader finds nothing in a hive that was never given its schema.
        return result == ERROR_SUCCESS && fresh ? OpenEmpty() : result;
    }
    // WAL: readers never wait for the writer. FULL: a commit is on disk before it is reported,
    // so neither a killed process nor a lost machine takes back a write that succeeded.
    result = SwitchToWriteAheadLog();
    if (result == ERROR_SUCCESS)
    {
        result = Execute("PRAGMA synchronous = FULL");
    }
    return result == ERROR_SUCCESS ? Initialize() : result;
}

// The switch needs the file to itself. While another process holds its write lock (a second
// writer opening the same fresh file), SQLite answers "busy" at once instead of waiting, since
// two readers that both want to write would wait for each other: the switch is tried again until
// the busy timeout. It holds no lock between tries, and a try after the other switched finds the
// log in use already.
long RegistryHive::SwitchToWriteAheadLog()
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMilliseconds);
    for (;;)
    {
        const int result =
            sqlite3_exec(connection, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
        {
            return ERROR_SUCCESS;
        }
        if ((result & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
        {
            return Fail(result);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Reads only the header and the schema, so nothing is written to a file we refuse.
long RegistryHive::Check()
{
    SqliteStatement header(connection, "SELECT (SELECT application_id FROM pragma_application_id),"
                                       " (SELECT user_version FROM pragma_user_version),"
                                       " (SELECT count(*) FROM sqlite_schema)");
    const int result = header.Step();
    if ((result & 0xff) == SQLITE_NOTADB || (result & 0xff) == SQLITE_CORRUPT)
    {
        // Its first page passed as a database: what SQLite cannot read further is damage.
        return Refuse(ERROR_BADDB, std::string("is damaged (its pages cannot be read) and was "
                                               "left unchanged") +
                                       RestoreAdvice);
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
        return Refuse(ERROR_BADDB, "is not a registry hive (it is a database of another "
                                   "program) and was left unchanged; point HWPROBE_REGISTRY at "
                                   "another file, or move this one away");
    }
    if (version > Version)
    {
        return Refuse(ERROR_BADDB, "is a hive of version " + std::to_string(version) +
                                       ", newer than this program reads (" +
                                       std::to_string(Version) +
                                       "), and was left unchanged; use a newer hwprobe, or point "
                                       "HWPROBE_REGISTRY at another file");
    }
    if (Listing(connection) != ExpectedListing())
    {
        return Refuse(ERROR_BADDB, std::string("is damaged (its tables are not the ones a hive "
                                               "has) and was left unchanged") +
                                       RestoreAdvice);
    }
    SqliteStatement roots(connection, RootCount);
    const int counted = roots.Step();
    if (counted != SQLITE_ROW)
    {
        return Fail(counted);
    }
    if (roots.ColumnInteger(0) != RootKeys)
    {
        return Refuse(ERROR_BADDB, std::string("is damaged (root keys are missing) and was left "
                                               "unchanged") +
                                       RestoreAdvice);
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

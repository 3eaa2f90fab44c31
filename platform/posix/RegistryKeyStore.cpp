/*
 * Keeps the registry's tree in two SQLite tables: keys, where a row names its parent, and vals,
 * whose rows belong to a key. Paths are followed one name at a time by Walk, which relies on its
 * caller's transaction to see one state throughout. Lookups and enumerations are one statement
 * each, joined to the key's own row so that a deleted key differs from a missing entry. Changes
 * commit only after their steps have succeeded, and SQLite failures are turned into error codes by
 * the hive.
 */
#include "platform/posix/RegistryKeyStore.h"

#include "platform/Directory.h"
#include "platform/Registry.h"
#include "platform/posix/RegistryHive.h"
#include "platform/posix/RegistryTransaction.h"
#include "platform/posix/SqliteStatement.h"

#include <cstring>
#include <sqlite3.h>

namespace platform
{

// The key `?1` and every key below it. UNION, not UNION ALL: a hive written by someone else
// may hold a cycle, and the walk must still end.
#define KEY_TREE                                                                                   \
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION SELECT keys.id FROM keys JOIN tree ON "           \
    "keys.parent = tree.id) "

namespace
{

// The deepest a key may lie below its root, as Windows documents it.
const int64_t MaxDepth = 512;

} // namespace

// For a key two levels below its root the rows are (key, 0), (parent, 1) and (root, 2), where
// parent 0 ends the climb, so the maximum is 2. In a cycle the count ends at 513, which CreatePath
// refuses. An id without a row still gives 0, from the starting row; CreatePath leaves it to Walk
// to report that key as deleted.
long RegistryKeyStore::Depth(int64_t key, int64_t* depth)
{
    // Counts the steps up to a root, and stops past the limit should a hive written by someone
    // else hold a cycle.
    SqliteStatement up(hive.Connection(),
                       "WITH RECURSIVE up(id, depth) AS (SELECT ?1, 0 UNION ALL SELECT "
                       "keys.parent, up.depth + 1 FROM keys JOIN up ON keys.id = up.id WHERE "
                       "keys.parent <> 0 AND up.depth <= ?2) SELECT max(depth) FROM up");
    up.BindInteger(1, key);
    up.BindInteger(2, MaxDepth);
    return StepToKey(up, ERROR_KEY_DELETED, depth);
}

// Writes the result only when there is a row. Walk depends on this, as it passes its current key
// as the output and needs it unchanged after a miss.
long RegistryKeyStore::StepToKey(SqliteStatement& find, long missing, int64_t* key)
{
    const int result = find.Step();
    if (result == SQLITE_ROW)
    {
        *key = find.ColumnInteger(0);
        return ERROR_SUCCESS;
    }
    return result == SQLITE_DONE ? missing : hive.Fail(result);
}

long RegistryKeyStore::StepToKeyRow(SqliteStatement& find, int column, long absent)
{
    const int result = find.Step();
    if (result == SQLITE_DONE)
    {
        return ERROR_KEY_DELETED;
    }
    if (result != SQLITE_ROW)
    {
        return hive.Fail(result);
    }
    // The left join yields a row for an existing key even without a match, with nulls in the
    // joined columns. The column tested must therefore be one that is not null in a real match.
    return find.ColumnIsNull(column) ? absent : ERROR_SUCCESS;
}

long RegistryKeyStore::Exists(int64_t key)
{
    SqliteStatement find(hive.Connection(), "SELECT id FROM keys WHERE id = ?1");
    find.BindInteger(1, key);
    int64_t found = 0;
    return StepToKey(find, ERROR_KEY_DELETED, &found);
}

// The folded column holds the lower-case name, so "Software" and "SOFTWARE" both search for
// "software". Names are unique only among the children of one parent.
long RegistryKeyStore::FindChild(int64_t parent, const std::string& name, int64_t* child)
{
    SqliteStatement find(hive.Connection(),
                         "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
    find.BindInteger(1, parent);
    find.BindText(2, ToLowerAscii(name));
    return StepToKey(find, ERROR_FILE_NOT_FOUND, child);
}

// Stores the name as given for enumeration, and folded for FindChild. The new id is the
// connection's last inserted row, so it must be read before another insert on that connection.
long RegistryKeyStore::AddChild(int64_t parent, const std::string& name, int64_t* child)
{
    SqliteStatement add(hive.Connection(),
                        "INSERT INTO keys(parent, name, folded) VALUES (?1, ?2, ?3)");
    add.BindInteger(1, parent);
    add.BindText(2, name);
    add.BindText(3, ToLowerAscii(name));
    const int result = add.Step();
    if (result != SQLITE_DONE)
    {
        return hive.Fail(result);
    }
    *child = sqlite3_last_insert_rowid(hive.Connection());
    return ERROR_SUCCESS;
}

// Opens no transaction itself. With no names it yields `from`, once that key is known to exist. On
// failure the output is the last key reached, not the one asked for.
long RegistryKeyStore::Walk(int64_t from, const std::vector<std::string>& names, bool create,
                            int64_t* key, bool* created)
{
    long result = Exists(from);
    int64_t current = from;
    for (size_t i = 0; i < names.size() && result == ERROR_SUCCESS; ++i)
    {
        result = FindChild(current, names[i], &current);
        // For a/b/c with only a present, b is added and sets created to false (2 of 3), then c
        // sets it to true (3 of 3). If nothing is added the flag is not written, so CreatePath
        // clears it beforehand.
        if (result == ERROR_FILE_NOT_FOUND && create)
        {
            result = AddChild(current, names[i], &current);
            *created = i + 1 == names.size();
        }
    }
    *key = current;
    return result;
}

long RegistryKeyStore::OpenPath(int64_t from, const std::vector<std::string>& names, int64_t* key)
{
    // The second argument is false here and true in the methods that change the hive. The
    // transaction spans the walk, so another process cannot alter the path between two steps.
    RegistryTransaction transaction(hive, false);
    bool created = false;
    long result = transaction.Begun();
    if (result == ERROR_SUCCESS)
    {
        result = Walk(from, names, false, key, &created);
    }
    return result == ERROR_SUCCESS ? transaction.Commit() : result;
}

long RegistryKeyStore::CreatePath(int64_t from, const std::vector<std::string>& names, int64_t* key,
                                  bool* created)
{
    RegistryTransaction transaction(hive, true);
    *created = false;
    int64_t depth = 0;
    long result = transaction.Begun();
    if (result == ERROR_SUCCESS)
    {
        result = Depth(from, &depth);
    }
    // Counts every name, even those whose keys exist: from level 510 two names reach 512 and pass,
    // three are refused. Testing before the walk means a refused path leaves no keys behind.
    if (result == ERROR_SUCCESS && depth + static_cast<int64_t>(names.size()) > MaxDepth)
    {
        result = ERROR_INVALID_PARAMETER;
    }
    if (result == ERROR_SUCCESS)
    {
        result = Walk(from, names, true, key, created);
    }
    return result == ERROR_SUCCESS ? transaction.Commit() : result;
}

// Without a data buffer this only reports type and size; with one, size must point at the buffer's
// capacity. The type is written even when the buffer proves too small.
long RegistryKeyStore::QueryValue(int64_t key, const std::string& name, uint32_t* type, void* data,
                                  uint32_t* size)
{
    SqliteStatement find(hive.Connection(),
                         "SELECT vals.type, vals.data FROM keys LEFT JOIN vals ON vals.key = "
                         "keys.id AND vals.folded = ?2 WHERE keys.id = ?1");
    find.BindInteger(1, key);
    find.BindText(2, ToLowerAscii(name));
    const long found = StepToKeyRow(find, 0, ERROR_FILE_NOT_FOUND);
    if (found != ERROR_SUCCESS)
    {
        return found;
    }
    if (type != nullptr)
    {
        *type = static_cast<uint32_t>(find.ColumnInteger(0));
    }
    const void* stored = find.ColumnBlob(1);
    const size_t bytes = find.ColumnBytes(1);
    // The caller's size has 32 bits, so a longer value could not be reported truthfully.
    if (bytes > UINT32_MAX)
    {
        return ERROR_BADDB;
    }
    const uint32_t needed = static_cast<uint32_t>(bytes);
    // With 10 bytes stored and room for 4, the size becomes 10 and nothing is copied, so the
    // caller can retry with a buffer that fits.
    if (data != nullptr && *size < needed)
    {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    // SQLite gives a null pointer for an empty blob, which memcpy must not receive even for zero
    // bytes.
    if (data != nullptr && needed > 0)
    {
        std::memcpy(data, stored, needed);
    }
    if (size != nullptr)
    {
        *size = needed;
    }
    return ERROR_SUCCESS;
}

long RegistryKeyStore::SetValue(int64_t key, const std::string& name, uint32_t type,
                                const void* data, uint32_t size)
{
    RegistryTransaction transaction(hive, true);
    long result = transaction.Begun();
    if (result == ERROR_SUCCESS)
    {
        // Checked inside the write transaction, so the key cannot be deleted between this test and
        // the insert.
        result = Exists(key);
    }
    if (result != ERROR_SUCCESS)
    {
        return result;
    }
    // An overwritten value keeps the name it was first given.
    SqliteStatement set(hive.Connection(),
                        "INSERT INTO vals(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, "
                        "?5) ON CONFLICT (key, folded) DO UPDATE SET type = excluded.type, "
                        "data = excluded.data");
    set.BindInteger(1, key);
    set.BindText(2, name);
    set.BindText(3, ToLowerAscii(name));
    set.BindInteger(4, type);
    set.BindBlob(5, data, size);
    const int stepped = set.Step();
    if (stepped != SQLITE_DONE)
    {
        return hive.Fail(stepped);
    }
    return transaction.Commit();
}

// A null name in column 0 means the index lies past the last entry. Queries passed here must
// number their parameters to suit these two bindings.
long RegistryKeyStore::StepToEntry(SqliteStatement& find, int64_t key, uint32_t index)
{
    find.BindInteger(1, key);
    find.BindInteger(2, index);
    return StepToKeyRow(find, 0, ERROR_NO_MORE_ITEMS);
}

long RegistryKeyStore::EnumerateKey(int64_t key, uint32_t index, std::string* name)
{
    // Sorting by the folded name gives the index a fixed meaning while the key stays unchanged.
    // Adding or deleting a child between calls shifts the later ones, so deleting index 0 makes
    // the old index 1 the new 0.
    SqliteStatement find(hive.Connection(),
                         "SELECT chosen.name FROM keys LEFT JOIN (SELECT name FROM keys WHERE "
                         "parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2) AS chosen WHERE keys.id "
                         "= ?1");
    const long found = StepToEntry(find, key, index);
    if (found == ERROR_SUCCESS)
    {
        *name = find.ColumnText(0);
    }
    return found;
}

// The outputs are written only on success, so a caller's loop keeps its last entry when the items
// run out.
long RegistryKeyStore::EnumerateValue(int64_t key, uint32_t index, std::string* name,
                                      uint32_t* type, std::vector<unsigned char>* data)
{
    SqliteStatement find(hive.Connection(),
                         "SELECT chosen.name, chosen.type, chosen.data FROM keys LEFT JOIN "
                         "(SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY folded "
                         "LIMIT 1 OFFSET ?2) AS chosen WHERE keys.id = ?1");
    const long found = StepToEntry(find, key, index);
    if (found != ERROR_SUCCESS)
    {
        return found;
    }
    *name = find.ColumnText(0);
    *type = static_cast<uint32_t>(find.ColumnInteger(1));
    const unsigned char* stored = static_cast<const unsigned char*>(find.ColumnBlob(2));
    // Copied because the blob belongs to the statement; an empty value leaves an empty vector.
    data->assign(stored, stored + find.ColumnBytes(2));
    return ERROR_SUCCESS;
}

long RegistryKeyStore::DeleteTree(int64_t from, const std::vector<std::string>& names)
{
    RegistryTransaction transaction(hive, true);
    int64_t top = from;
    bool created = false;
    long result = transaction.Begun();
    if (result == ERROR_SUCCESS)
    {
        result = Walk(from, names, false, &top, &created);
    }
    if (result != ERROR_SUCCESS)
    {
        return result;
    }
    // Values go first: the tree is found through the rows of keys, and once those were deleted the
    // values below could no longer be reached.
    SqliteStatement values(hive.Connection(), KEY_TREE "DELETE FROM vals WHERE key IN tree");
    values.BindInteger(1, top);
    int stepped = values.Step();
    if (stepped == SQLITE_DONE)
    {
        // With no names the top key stays: it is the one the caller holds.
        SqliteStatement keys(hive.Connection(),
                             KEY_TREE "DELETE FROM keys WHERE id IN tree AND id <> ?2");
        keys.BindInteger(1, top);
        // When names were given, 0 spares nothing, as no key has that id: it is what a root
        // carries as its parent.
        keys.BindInteger(2, names.empty() ? top : 0);
        stepped = keys.Step();
    }
    if (stepped != SQLITE_DONE)
    {
        return hive.Fail(stepped);
    }
    return transaction.Commit();
}

} // namespace platform

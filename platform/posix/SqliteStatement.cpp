/*
 * Wraps one SQLite statement from prepare to finalise. Errors from preparing and binding collect
 * in `pending`, which Step reports instead of running the statement; the column readers apply to
 * the row Step last returned.
 */
#include "platform/posix/SqliteStatement.h"

#include <sqlite3.h>

namespace platform
{

// `statement` must stay declared before `pending`: its null initialiser would otherwise run after
// the prepare and wipe the new handle.
SqliteStatement::SqliteStatement(sqlite3* connection, const char* sql)
    : pending(sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr))
{
}

SqliteStatement::~SqliteStatement()
{
    // After a failed prepare the handle is null, which SQLite accepts here.
    sqlite3_finalize(statement);
}

// Keeps the first error only, so binds that fail because the prepare failed don't hide the cause.
void SqliteStatement::Keep(int result)
{
    if (pending == SQLITE_OK)
    {
        pending = result;
    }
}

void SqliteStatement::BindInteger(int index, int64_t value)
{
    Keep(sqlite3_bind_int64(statement, index, value));
}

void SqliteStatement::BindText(int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` may die before Step.
    Keep(sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8));
}

void SqliteStatement::BindBlob(int index, const void* data, size_t size)
{
    // A null pointer would bind NULL, so an empty blob needs some non-null address.
    static const unsigned char none = 0;
    Keep(sqlite3_bind_blob64(statement, index, size == 0 ? &none : data, size, SQLITE_TRANSIENT));
}

int SqliteStatement::Step()
{
    if (pending != SQLITE_OK)
    {
        return pending;
    }
    return sqlite3_step(statement);
}

bool SqliteStatement::ColumnIsNull(int column)
{
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

int64_t SqliteStatement::ColumnInteger(int column)
{
    return sqlite3_column_int64(statement, column);
}

std::string SqliteStatement::ColumnText(int column)
{
    // Fetch the text before its length: the fetch may convert the value to UTF-8 and change the
    // byte count.
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr)
    {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLite owns the memory; the next Step or the destructor invalidates it. An empty blob gives
// null.
const void* SqliteStatement::ColumnBlob(int column)
{
    return sqlite3_column_blob(statement, column);
}

size_t SqliteStatement::ColumnBytes(int column)
{
    return static_cast<size_t>(sqlite3_column_bytes(statement, column));
}

} // namespace platform

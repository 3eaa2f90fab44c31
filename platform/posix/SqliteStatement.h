#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform
{

// One prepared statement, finalised when it goes out of scope. Values are always bound, never
// pasted into the SQL: names and data come from outside. A failed prepare or bind is kept and
// returned by the next Step, so a caller checks one result.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in the SQL (?1, ?2, ...).
    void BindInteger(int index, int64_t value);
    void BindText(int index, const std::string& text);
    // Zero bytes bind an empty blob, not NULL.
    void BindBlob(int index, const void* data, size_t size);

    // SQLITE_ROW, SQLITE_DONE or the error.
    int Step();

    bool ColumnIsNull(int column);
    int64_t ColumnInteger(int column);
    std::string ColumnText(int column);
    const void* ColumnBlob(int column);
    size_t ColumnBytes(int column);

private:
    void Keep(int result);

    sqlite3_stmt* statement = nullptr;
    int pending;
};

} // namespace platform

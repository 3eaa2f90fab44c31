/*
 * Scopes a unit of hive work: the constructor begins it, Commit ends it, and the destructor rolls
 * back whatever is still open.
 */
#include "platform/posix/RegistryTransaction.h"

#include "platform/Registry.h"
#include "platform/posix/RegistryHive.h"

#include <sqlite3.h>

namespace platform
{
namespace
{

// A savepoint ignores `write`, since the outer transaction has already settled its locking.
const char* BeginStatement(bool nested, bool write)
{
    return nested ? "SAVEPOINT registry_call" : write ? "BEGIN IMMEDIATE" : "BEGIN";
}

} // namespace

// Relies on the members' declaration order: `nested` picks the statement, and its result sets
// `open`.
RegistryTransaction::RegistryTransaction(RegistryHive& hive, bool write)
    : hive(hive), nested(sqlite3_get_autocommit(hive.Connection()) == 0),
      begun(hive.Execute(BeginStatement(nested, write))), open(begun == ERROR_SUCCESS)
{
}

RegistryTransaction::~RegistryTransaction()
{
    // False after a failed begin, so an enclosing transaction is left untouched.
    if (open)
    {
        // ROLLBACK TO undoes the changes but keeps the savepoint; RELEASE then removes it.
        sqlite3_exec(hive.Connection(),
                     nested ? "ROLLBACK TO registry_call; RELEASE registry_call" : "ROLLBACK",
                     nullptr, nullptr, nullptr);
    }
}

long RegistryTransaction::Commit()
{
    const long result = hive.Execute(nested ? "RELEASE registry_call" : "COMMIT");
    // A failed COMMIT leaves the transaction open; the destructor rolls it back.
    open = result != ERROR_SUCCESS;
    return result;
}

} // namespace platform

#include "platform/posix/RegistryTransaction.h"

#include "platform/Registry.h"
#include "platform/posix/RegistryHive.h"

#include <sqlite3.h>

namespace platform
{

RegistryTransaction::RegistryTransaction(RegistryHive& hive, bool write)
    : hive(hive), begun(hive.Execute(write ? "BEGIN IMMEDIATE" : "BEGIN")),
      open(begun == ERROR_SUCCESS)
{
}

RegistryTransaction::~RegistryTransaction()
{
    if (open)
    {
        sqlite3_exec(hive.Connection(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

long RegistryTransaction::Commit()
{
    const long result = hive.Execute("COMMIT");
    // A failed COMMIT leaves the transaction open; the destructor rolls it back.
    open = result != ERROR_SUCCESS;
    return result;
}

} // namespace platform

/*
 * Issues numeric key handles and maps each to its key id and access. The counter is shared by all
 * tables and relies on the caller holding the registry lock.
 */
#include "platform/posix/RegistryHandleTable.h"

namespace platform
{
namespace
{

// Outlives the tables, which come and go with the open handles. Constant-initialised.
uintptr_t lastHandle = 0;

const uintptr_t FirstHandle = 0x1000;
const uintptr_t HandleStep = 4;

bool IsPredefined(uintptr_t value)
{
    // Reserves 0x80000000 to 0x800000FF, which covers every predefined root.
    const uintptr_t first = reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT);
    return value >= first && value < first + 0x100;
}

} // namespace

HKEY RegistryHandleTable::Add(int64_t key, uint32_t access)
{
    do
    {
        // Starting from 0 this gives 0x1000, then 0x1004, so a null handle is never issued.
        lastHandle = lastHandle < FirstHandle ? FirstHandle : lastHandle + HandleStep;
    } while (IsPredefined(lastHandle));
    entries[lastHandle] = Entry{key, access};
    return reinterpret_cast<HKEY>(lastHandle);
}

bool RegistryHandleTable::Find(HKEY handle, Entry* entry) const
{
    const auto found = entries.find(reinterpret_cast<uintptr_t>(handle));
    if (found == entries.end())
    {
        return false;
    }
    *entry = found->second;
    return true;
}

bool RegistryHandleTable::Remove(HKEY handle)
{
    // Erases nothing for an unknown handle, so a second close yields false.
    return entries.erase(reinterpret_cast<uintptr_t>(handle)) == 1;
}

} // namespace platform

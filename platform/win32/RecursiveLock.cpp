/*
 * Builds a recursive lock on a critical section held inside the object's raw `storage`. Initialize
 * must run before any other call and Destroy after the last; the owning thread may enter again,
 * but owes one Leave for each entry.
 */
#include "platform/RecursiveLock.h"

#include <new>
#include <windows.h>

namespace platform
{
namespace
{
CRITICAL_SECTION* Native(unsigned char* storage)
{
    return reinterpret_cast<CRITICAL_SECTION*>(storage);
}
} // namespace

void RecursiveLock::Initialize()
{
    // A larger CRITICAL_SECTION would overwrite whatever follows the storage.
    static_assert(sizeof(CRITICAL_SECTION) <= sizeof(storage), "lock storage too small");
    InitializeCriticalSection(new (storage) CRITICAL_SECTION);
}

void RecursiveLock::Destroy()
{
    DeleteCriticalSection(Native(storage));
}

void RecursiveLock::Enter()
{
    EnterCriticalSection(Native(storage));
}

bool RecursiveLock::TryEnter()
{
    return TryEnterCriticalSection(Native(storage)) != 0;
}

void RecursiveLock::Leave()
{
    LeaveCriticalSection(Native(storage));
}

} // namespace platform

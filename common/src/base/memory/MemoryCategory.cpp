/*
 * Registers the memory error category once and keeps its number for reading without the lock, with
 * -1 standing for not yet registered.
 */
#include "common/src/base/memory/MemoryCategory.h"

#include "common/src/base/ErrorManager.h"
#include "platform/ScopedLock.h"

#include <atomic>

namespace vek
{
namespace
{
std::atomic<int> memoryCategory{-1};
} // namespace

int GetMemoryCategory()
{
    return memoryCategory.load(std::memory_order_acquire);
}

void RegisterMemoryCategory()
{
    if (memoryCategory.load(std::memory_order_acquire) != -1)
    {
        return;
    }
    ErrorManager* errors = ErrorManager::Get();
    // Without an error manager the number stays -1, so a later call can try again.
    if (errors == nullptr)
    {
        return;
    }
    platform::ScopedLock hold(errors->GetLock());
    // Another thread may have registered the category between the first test and the lock; this
    // second test prevents a duplicate.
    if (memoryCategory.load(std::memory_order_acquire) == -1)
    {
        memoryCategory.store(errors->AddCategory(ErrorManager::CategoryBase, "Memory"),
                             std::memory_order_release);
    }
}

int RegisterAllocatorCategory(const char* name)
{
    RegisterMemoryCategory();
    ErrorManager* errors = ErrorManager::Get();
    return errors != nullptr ? errors->RegisterAllocatorCategory(GetMemoryCategory(), name) : -1;
}

} // namespace vek

/*
 * Finds the allocator that owns a block from the page it lies in and frees the block there, so
 * callers need not know who served it.
 */
#include "common/src/base/memory/FreeByOwner.h"

#include "common/src/base/AddressFormat.h"
#include "common/src/base/ErrorManager.h"
#include "common/src/base/memory/Allocator.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "common/src/base/memory/PageManager.h"

namespace vek
{

Allocator* RequireOwner(const PageManager* pages, const void* p, unsigned long line)
{
    // A null page manager counts as having no owner.
    Allocator* owner = pages != nullptr ? pages->GetOwner(p) : nullptr;
    if (owner == nullptr)
    {
        ErrorManager::ReportFatal(
            GetMemoryCategory(), "common\\src\\base\\memory\\allocator", line,
            "Unable to find an allocator owner for allocation at address: " HWPROBE_ADDRESS,
            reinterpret_cast<uintptr_t>(p));
    }
    // The fatal report ends the process, so callers use the result without a null check.
    return owner;
}

void FreeByOwner(void* p)
{
    if (p != nullptr)
    {
        RequireOwner(PageManager::Get(), p, __LINE__)->Free(p);
    }
}

} // namespace vek

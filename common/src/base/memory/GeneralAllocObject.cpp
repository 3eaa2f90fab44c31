#include "common/src/base/memory/GeneralAllocObject.h"

#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/FreeByOwner.h"
#include "common/src/base/memory/MemoryException.h"

#include <cstdint>

namespace vek
{

void* GeneralAllocObject::operator new(std::size_t size)
{
    // Allocator sizes are 32-bit; a larger object could never be made.
    if (size > UINT32_MAX)
    {
        throw MemoryException("There is not enough memory!");
    }
    return AllocOrThrow(GetAllocator(AllocatorGeneral), static_cast<uint32_t>(size));
}

void GeneralAllocObject::operator delete(void* p)
{
    FreeByOwner(p);
}

} // namespace vek

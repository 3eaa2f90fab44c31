/*
 * Sends the class-level new and delete operators through two helpers, so that the plain, array and
 * debug forms draw on the same framework-object allocator and return their blocks to it.
 */
#include "common/src/base/memory/FrameworkObject.h"

#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/MemoryException.h"

#include <cstdint>

namespace vek
{
namespace
{
void* Take(std::size_t size)
{
    // The cast below keeps 32 bits, so without this check a 64-bit size of 0x100000010 would yield
    // a block of 16 bytes.
    if (size > UINT32_MAX)
    {
        throw MemoryException("There is not enough memory!");
    }
    return AllocOrThrow(GetAllocator(AllocatorFrameworkObject), static_cast<uint32_t>(size));
}

void Give(void* p)
{
    // Without an allocator the block is left as it is.
    if (Allocator* allocator = GetAllocator(AllocatorFrameworkObject))
    {
        allocator->Free(p);
    }
}
} // namespace

void* FrameworkObject::operator new(std::size_t size)
{
    return Take(size);
}

void* FrameworkObject::operator new(std::size_t size, const char*, unsigned long)
{
    return Take(size);
}

void* FrameworkObject::operator new[](std::size_t size)
{
    return Take(size);
}

void* FrameworkObject::operator new[](std::size_t size, const char*, unsigned long)
{
    return Take(size);
}

void FrameworkObject::operator delete(void* p)
{
    Give(p);
}

void FrameworkObject::operator delete(void* p, Allocator*)
{
    Give(p);
}

void FrameworkObject::operator delete(void* p, Allocator*, const char*, unsigned long)
{
    Give(p);
}

// Besides explicit calls, the language runs this form when a constructor throws after the matching
// debug new.
void FrameworkObject::operator delete(void* p, const char*, unsigned long)
{
    Give(p);
}

void FrameworkObject::operator delete[](void* p)
{
    Give(p);
}

void FrameworkObject::operator delete[](void* p, Allocator*)
{
    Give(p);
}

void FrameworkObject::operator delete[](void* p, Allocator*, const char*, unsigned long)
{
    Give(p);
}

void FrameworkObject::operator delete[](void* p, const char*, unsigned long)
{
    Give(p);
}

} // namespace vek

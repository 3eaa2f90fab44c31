#pragma once

#include "common/src/base/memory/DefaultAllocators.h"
#include "common/src/base/memory/MemoryException.h"

#include <cstddef>
#include <cstdint>

namespace vek
{

// Standard-library allocator adaptor over one vek::Allocator (the general allocator unless
// given another). Storage comes from AllocOrThrow, so exhaustion throws vek::MemoryException.
template <class T> class ContainerAllocatorGeneralAlloc
{
public:
    using value_type = T;

    ContainerAllocatorGeneralAlloc() : allocator(vek::GetAllocator(AllocatorGeneral)) {}
    explicit ContainerAllocatorGeneralAlloc(Allocator* allocator) : allocator(allocator) {}
    template <class U>
    ContainerAllocatorGeneralAlloc(const ContainerAllocatorGeneralAlloc<U>& other)
        : allocator(other.GetAllocator())
    {
    }

    T* allocate(std::size_t count)
    {
        // Allocator sizes are 32-bit; a larger request can only fail.
        if (count > UINT32_MAX / sizeof(T))
        {
            throw MemoryException("There is not enough memory!");
        }
        return static_cast<T*>(AllocOrThrow(allocator, static_cast<uint32_t>(count * sizeof(T))));
    }

    void deallocate(T* p, std::size_t) { allocator->Free(p); }

    Allocator* GetAllocator() const { return allocator; }

    template <class U> bool operator==(const ContainerAllocatorGeneralAlloc<U>& other) const
    {
        return allocator == other.GetAllocator();
    }
    template <class U> bool operator!=(const ContainerAllocatorGeneralAlloc<U>& other) const
    {
        return allocator != other.GetAllocator();
    }

private:
    Allocator* allocator;
};

} // namespace vek

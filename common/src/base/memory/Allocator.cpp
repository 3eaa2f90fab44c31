#include "common/src/base/memory/Allocator.h"

#include "common/src/base/memory/MemoryException.h"

namespace vek
{

Allocator::Allocator() = default;

Allocator::~Allocator() = default;

void Allocator::Reserved6(uint32_t)
{
}

void Allocator::Reserved16(uint32_t)
{
}

void Allocator::Reserved17()
{
}

void Allocator::Reserved18(uint32_t, uint32_t)
{
}

void* AllocOrThrow(Allocator* allocator, uint32_t size)
{
    void* block = allocator != nullptr ? allocator->Malloc(size) : nullptr;
    if (block == nullptr)
    {
        throw MemoryException("There is not enough memory!");
    }
    return block;
}

} // namespace vek

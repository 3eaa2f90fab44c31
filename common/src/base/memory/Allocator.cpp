#include "common/src/base/memory/Allocator.h"

#include "common/src/base/DebuggerStream.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "common/src/base/memory/MemoryException.h"

namespace vek
{

// Every allocator reports through the error manager and dumps to the debugger stream, so both
// exist before the first allocator does.
Allocator::Allocator()
{
    DebuggerStream::Get();
    RegisterMemoryCategory();
}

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

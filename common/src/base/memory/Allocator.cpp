/*
 * Supplies what an allocator inherits when it overrides nothing: validation that succeeds, debug
 * forms that drop the tag, file and line, and reserved operations that do nothing. It also picks
 * the stream for statistics dumps and turns a null block into an exception.
 */
#include "common/src/base/memory/Allocator.h"

#include "common/src/base/DebuggerStream.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "common/src/base/memory/MemoryException.h"

#include <cstring>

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

bool Allocator::Validate()
{
    return true;
}

bool Allocator::ValidatePointer(void*)
{
    return true;
}

void* Allocator::MallocDebug(uint32_t size, uint32_t, const char*, unsigned long)
{
    // Goes through the virtual Malloc, so an allocator that overrides only the plain operation
    // gets a matching debug form.
    return Malloc(size);
}

void* Allocator::ReallocDebug(void* p, uint32_t size, uint32_t, const char*, unsigned long)
{
    return Realloc(p, size);
}

void Allocator::FreeDebug(void* p, const char*, unsigned long)
{
    Free(p);
}

DebuggerStream* Allocator::OpenDump(DebuggerStream* stream, const char* title)
{
    DebuggerStream* out = stream != nullptr ? stream : DebuggerStream::Get();
    if (out != nullptr && title != nullptr)
    {
        out->Write(title, static_cast<uint32_t>(std::strlen(title)));
    }
    return out;
}

void Allocator::Reserved6(uint32_t) {}

void Allocator::Reserved16(uint32_t) {}

void Allocator::Reserved17() {}

void Allocator::Reserved18(uint32_t, uint32_t) {}

void* AllocOrThrow(Allocator* allocator, uint32_t size)
{
    // A null allocator takes the same path as a failed Malloc, so callers need not check either.
    void* block = allocator != nullptr ? allocator->Malloc(size) : nullptr;
    if (block == nullptr)
    {
        throw MemoryException("There is not enough memory!");
    }
    return block;
}

} // namespace vek

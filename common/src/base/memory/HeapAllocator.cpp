#include "common/src/base/memory/HeapAllocator.h"

#include "common/src/base/memory/MemoryCategory.h"
#include "platform/ScopedLock.h"

#include <cstdlib>

namespace vek
{

HeapAllocator::HeapAllocator()
{
    lock.Initialize();
}

HeapAllocator::~HeapAllocator()
{
    lock.Destroy();
}

void* HeapAllocator::Malloc(uint32_t size)
{
    platform::ScopedLock hold(lock);
    return std::malloc(size);
}

void HeapAllocator::Free(void* p)
{
    platform::ScopedLock hold(lock);
    std::free(p);
}

void HeapAllocator::FreeAll() {}

void* HeapAllocator::Realloc(void* p, uint32_t size)
{
    platform::ScopedLock hold(lock);
    // realloc frees the block for 0 bytes and returns null, which callers read as failure with
    // the old block still valid; one byte is served instead, as by the other allocators.
    return std::realloc(p, size != 0 ? size : 1);
}

void HeapAllocator::DumpStatistics(uint32_t, const uint32_t*, const uint32_t*, DebuggerStream*,
                                   const char*)
{
}

bool HeapAllocator::Validate()
{
    platform::ScopedLock hold(lock);
    return true;
}

bool HeapAllocator::ValidatePointer(void*)
{
    platform::ScopedLock hold(lock);
    return true;
}

uint32_t HeapAllocator::GetMaxAllocSize()
{
    return 0xFFFFFFFFu;
}

int HeapAllocator::GetCategory()
{
    return GetMemoryCategory();
}

void* HeapAllocator::MoveTo(Allocator*, void*, uint32_t)
{
    return nullptr;
}

void* HeapAllocator::MoveToDebug(Allocator*, void*, uint32_t, uint32_t, const char*, unsigned long)
{
    return nullptr;
}

} // namespace vek

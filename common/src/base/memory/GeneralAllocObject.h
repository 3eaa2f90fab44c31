#pragma once

#include "platform/Export.h"

#include <cstddef>

namespace vek
{

// Class-level allocation operators for objects of the general allocator (parameters and their
// lists). Blocks are given back to whichever allocator owns their page, so an object made in
// one module may be destroyed from another.
class HWPROBE_API GeneralAllocObject
{
public:
    // Throws vek::MemoryException when the general allocator has nothing left.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);
};

} // namespace vek

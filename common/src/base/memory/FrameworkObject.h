#pragma once

#include "common/src/base/memory/Allocator.h"

#include <cstddef>

namespace vek
{

// Class-level allocation operators of the exported framework classes: objects of classes
// derived from this come from the framework-object allocator, whichever module creates them.
// The file and line of the debug forms and the allocator argument of the deleting forms are
// ignored.
class HWPROBE_API FrameworkObject
{
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const char* file, unsigned long line);
    static void* operator new[](std::size_t size);
    static void* operator new[](std::size_t size, const char* file, unsigned long line);
    static void* operator new(std::size_t size, void* where) { return (void)size, where; }

    static void operator delete(void* p);
    static void operator delete(void* p, Allocator* allocator);
    static void operator delete(void* p, Allocator* allocator, const char* file,
                                unsigned long line);
    static void operator delete(void* p, const char* file, unsigned long line);
    static void operator delete[](void* p);
    static void operator delete[](void* p, Allocator* allocator);
    static void operator delete[](void* p, Allocator* allocator, const char* file,
                                  unsigned long line);
    static void operator delete[](void* p, const char* file, unsigned long line);
    static void operator delete(void*, void*) {}
};

} // namespace vek

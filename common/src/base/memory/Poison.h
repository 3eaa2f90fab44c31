#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace vek
{

// Free memory inside our own pages is marked for AddressSanitizer, so that a use after free or
// an overflow into it is caught as it is in malloc's blocks. Without the sanitizer these do
// nothing. Bookkeeping written into free memory (run and range headers) stays unpoisoned.
inline void PoisonFreeMemory(const void* p, size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(p, size);
#else
    (void)p;
    (void)size;
#endif
}

inline void UnpoisonMemory(const void* p, size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(p, size);
#else
    (void)p;
    (void)size;
#endif
}

} // namespace vek

#pragma once

#include <cstddef>

namespace Perf
{

// Copies `size` bytes, a multiple of 64, between buffers aligned to 16 bytes that do not
// overlap, with stores that go to memory past the caches and take the lines they write out of
// them (on x86; elsewhere a plain copy).
void StreamingCopy(char* target, const char* source, size_t size);

// Sets `size` bytes, a multiple of 16, of a buffer aligned to 16 bytes to 1, with such stores.
void StreamingFill(char* target, size_t size);

} // namespace Perf

#pragma once

namespace vek
{

// The error-manager category id of the "Memory" reports; -1 until the first allocator
// registers it.
int GetMemoryCategory();

// Registers the "Memory" category under "Base" unless that has been done already. Allocators
// and the page manager call this when they are constructed.
void RegisterMemoryCategory();

// Adds an allocator's own category under "Memory" (with the allocator options); -1 when the
// error manager has no room or is gone.
int RegisterAllocatorCategory(const char* name);

} // namespace vek

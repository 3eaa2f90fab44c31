#pragma once

namespace vek
{

// The error-manager category id of the "Memory" reports; -1 until the first allocator
// registers it.
int GetMemoryCategory();

} // namespace vek

#pragma once

#include "platform/Export.h"

namespace vek
{

class Allocator;
class PageManager;

// Frees a block through the registered allocator that owns its page. A block that no
// registered allocator owns is a fatal error: the report, then the process ends.
HWPROBE_API void FreeByOwner(void* p);

// The allocator registered with `pages` that owns the page of `p`; fatal, as above, when
// there is none. `line` names the call site in the report.
Allocator* RequireOwner(const PageManager* pages, const void* p, unsigned long line);

} // namespace vek

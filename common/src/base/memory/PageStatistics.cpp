#include "common/src/base/memory/PageStatistics.h"

#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PoolAllocator.h"

namespace vek
{

PageStatistics GetPageStatistics()
{
    const PageManager* pages = PageManager::Get();
    if (pages == nullptr)
    {
        return PageStatistics{0, 0, 0};
    }
    // Pages held only by blocks waiting in threads' caches are not in use.
    PoolAllocator::ReclaimEveryCache();
    return PageStatistics{pages->ReservedBytes(), pages->PagesInUse(), pages->SpareBytes()};
}

} // namespace vek

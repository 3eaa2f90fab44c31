#include "common/src/base/memory/PageStatistics.h"

#include "common/src/base/memory/PageManager.h"

namespace vek
{

PageStatistics GetPageStatistics()
{
    const PageManager* pages = PageManager::Get();
    if (pages == nullptr)
    {
        return PageStatistics{0, 0, 0};
    }
    return PageStatistics{pages->ReservedBytes(), pages->PagesInUse(), pages->SpareBytes()};
}

} // namespace vek

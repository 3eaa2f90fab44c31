#pragma once

#include "common/src/base/memory/AvlTree.h"
#include "common/src/base/memory/FreeSpaceMap.h"

#include <cstddef>
#include <cstdint>

namespace vek
{

// One committed region of the page manager and the free pages in it. Filed in two of the page
// manager's four trees at a time: by end address and by age, among the partial or the full
// regions.
struct MetaPage
{
    AvlNode byEnd;
    AvlNode byAge;
    uintptr_t regionBase; // what the commit call returned
    uintptr_t first;      // regionBase rounded up to a page
    uintptr_t end;        // first + pageCount pages
    FreeSpaceMap freePages;
    uint32_t regionSize;
    uint32_t pageCount;
    uint32_t usedPages;
    uint32_t sequence;
    uint32_t pages;
    uint32_t pagesInUse;
    uint32_t runs;
    uint32_t peakPages;
    uint32_t peakPagesInUse;
    uint32_t peakRuns;
    bool filedFull; // which pair of trees holds it (a new region stays partial when filled)

    bool IsFull() const { return usedPages == pageCount; }
    bool Holds(uintptr_t address, uint32_t count) const
    {
        return first <= address && address + uintptr_t(count) * 4096 <= end;
    }

    // Both nodes hold their region as value; the trees read the key from it.
    static MetaPage* Of(const AvlNode* node) { return reinterpret_cast<MetaPage*>(node->value); }
    static AvlTree::KeyField EndKey();
    static AvlTree::KeyField AgeKey();
};

inline AvlTree::KeyField MetaPage::EndKey()
{
    return AvlTree::KeyField::At<decltype(MetaPage::end)>(offsetof(MetaPage, end));
}

inline AvlTree::KeyField MetaPage::AgeKey()
{
    return AvlTree::KeyField::At<decltype(MetaPage::sequence)>(offsetof(MetaPage, sequence));
}

} // namespace vek

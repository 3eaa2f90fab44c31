#include "common/src/base/memory/PoolAllocator.h"

#include "common/src/base/memory/PageManager.h"
#include "platform/ScopedLock.h"

#include <algorithm>
#include <cstring>

namespace vek
{

void PoolAllocator::PageList::Append(PoolAllocatorPage* page)
{
    page->prev = tail;
    page->next = nullptr;
    if (tail != nullptr)
    {
        tail->next = page;
    }
    else
    {
        head = page;
    }
    tail = page;
}

void PoolAllocator::PageList::Unlink(PoolAllocatorPage* page)
{
    (page->prev != nullptr ? page->prev->next : head) = page->next;
    (page->next != nullptr ? page->next->prev : tail) = page->prev;
    page->prev = page->next = nullptr;
}

unsigned int PoolAllocator::ClassOf(uint32_t size)
{
    // 0 bytes are served as 1: rounding 0 up gives no class at all.
    return size == 0 ? 0 : (((size + 15) & ~15u) - 1) / 16;
}

PoolAllocator::PoolAllocator(PageManager* pageManager)
    : classes(), totals(), categoryId(-1),
      pages(pageManager != nullptr ? pageManager : PageManager::Get())
{
    lock.Initialize();
    for (unsigned int i = 0; i < ClassCount; ++i)
    {
        classes[i].slotSize = 16 * (i + 1);
    }
    pages->RegisterAllocator(this);
    categoryId = RegisterPoolCategory();
}

PoolAllocator::~PoolAllocator()
{
    DumpStatistics(2, nullptr, nullptr, nullptr, nullptr);
    FreeAll();
    pages->UnregisterAllocator(this);
    lock.Destroy();
}

PoolAllocatorPage* PoolAllocator::PageFor(unsigned int index)
{
    SizeClass& sizeClass = classes[index];
    if (sizeClass.partial.head != nullptr)
    {
        return sizeClass.partial.head;
    }
    if (void* memory = pages->AllocatePages(this, 1))
    {
        PoolAllocatorPage* page = PoolAllocatorPage::SetUp(memory, sizeClass.slotSize);
        sizeClass.partial.Append(page);
        sizeClass.stats.AddPages(1);
        totals.AddPages(1);
        return page;
    }
    // No page to be had: a slot of a bigger class serves the request.
    for (unsigned int bigger = index + 1; bigger < ClassCount; ++bigger)
    {
        if (classes[bigger].partial.head != nullptr)
        {
            return classes[bigger].partial.head;
        }
    }
    return nullptr;
}

void* PoolAllocator::Malloc(uint32_t size)
{
    platform::ScopedLock hold(lock);
    PoolAllocatorPage* page = size <= MaxSize ? PageFor(ClassOf(size)) : nullptr;
    if (page == nullptr)
    {
        WarnNoPage(size);
        return nullptr;
    }
    SizeClass& sizeClass = ClassOfPage(page);
    void* block = page->TakeSlot();
    sizeClass.stats.AddBlock(page->slotSize, page->slotSize);
    totals.AddBlock(page->slotSize, page->slotSize);
    if (page->freeHead == nullptr)
    {
        sizeClass.partial.Unlink(page);
        sizeClass.full.Append(page);
        sizeClass.stats.AddPagesFull(1);
        totals.AddPagesFull(1);
    }
    return block;
}

void* PoolAllocator::MallocDebug(uint32_t size, uint32_t, const char*, unsigned long)
{
    return Malloc(size);
}

void PoolAllocator::Free(void* p)
{
    if (p == nullptr)
    {
        return;
    }
    platform::ScopedLock hold(lock);
    FreeLocked(p);
}

void PoolAllocator::FreeDebug(void* p, const char*, unsigned long)
{
    Free(p);
}

void PoolAllocator::FreeLocked(void* p)
{
    PoolAllocatorPage* page = PoolAllocatorPage::Of(p);
    SizeClass& sizeClass = ClassOfPage(page);
    sizeClass.stats.RemoveBlock(page->slotSize, page->slotSize);
    totals.RemoveBlock(page->slotSize, page->slotSize);
    const bool wasFull = page->freeHead == nullptr;
    page->ReturnSlot(p);
    if (wasFull)
    {
        sizeClass.full.Unlink(page);
        sizeClass.partial.Append(page);
        sizeClass.stats.RemovePagesFull(1);
        totals.RemovePagesFull(1);
    }
    else if (page->used == 0)
    {
        sizeClass.partial.Unlink(page);
        sizeClass.stats.RemovePages(1);
        totals.RemovePages(1);
        pages->FreePages(this, page, 1);
    }
}

void* PoolAllocator::Realloc(void* p, uint32_t size)
{
    platform::ScopedLock hold(lock);
    if (p == nullptr)
    {
        return Malloc(size);
    }
    const PoolAllocatorPage* page = PoolAllocatorPage::Of(p);
    const uint32_t slotSize = page->slotSize;
    const uint32_t need = size > MaxSize ? MaxSize + 1 : (size + 15) & ~15u;
    if (need <= slotSize && (slotSize == 16 || need >= slotSize / 2))
    {
        ClassOfPage(page).stats.AdjustRequested(size - slotSize);
        totals.AdjustRequested(size - slotSize);
        return p;
    }
    void* moved = Malloc(size);
    if (moved == nullptr)
    {
        return need <= slotSize ? p : nullptr;
    }
    std::memcpy(moved, p, std::min(slotSize, size));
    FreeLocked(p);
    return moved;
}

void* PoolAllocator::ReallocDebug(void* p, uint32_t size, uint32_t, const char*, unsigned long)
{
    return Realloc(p, size);
}

void* PoolAllocator::MoveTo(Allocator* target, void* p, uint32_t size)
{
    return MoveToDebug(target, p, size, 0, "common\\src\\base\\memory\\poolallocator", __LINE__);
}

void* PoolAllocator::MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t,
                                 const char*, unsigned long)
{
    platform::ScopedLock hold(lock);
    void* moved = target->Malloc(size);
    if (moved != nullptr)
    {
        std::memcpy(moved, p, std::min(PoolAllocatorPage::Of(p)->slotSize, size));
        FreeLocked(p);
    }
    return moved;
}

void PoolAllocator::ReleasePages(PageList& list)
{
    while (PoolAllocatorPage* page = list.head)
    {
        list.Unlink(page);
        pages->FreePages(this, page, 1);
    }
}

void PoolAllocator::FreeAll()
{
    platform::ScopedLock hold(lock);
    for (SizeClass& sizeClass : classes)
    {
        sizeClass.stats.ClearCurrent();
        ReleasePages(sizeClass.partial);
        ReleasePages(sizeClass.full);
    }
    totals.ClearCurrent();
}

bool PoolAllocator::Validate()
{
    return true;
}

bool PoolAllocator::ValidatePointer(void*)
{
    return true;
}

uint32_t PoolAllocator::GetMaxAllocSize()
{
    return MaxSize;
}

int PoolAllocator::GetCategory()
{
    return categoryId;
}

} // namespace vek

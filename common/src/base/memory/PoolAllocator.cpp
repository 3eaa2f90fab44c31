#include "common/src/base/memory/PoolAllocator.h"

#include "common/src/base/AddressFormat.h"
#include "common/src/base/DebuggerStream.h"
#include "common/src/base/ErrorManager.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "common/src/base/memory/PageManager.h"
#include "platform/ScopedLock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vek
{
namespace
{
// Each report site has its own never-show-again flag.
uint32_t noPageWarningOff;
uint32_t invalidOwnerWarningOff;

const unsigned int MaxDumpedRuns = 256;
} // namespace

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
    categoryId = RegisterAllocatorCategory("PoolAllocator-");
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
        ErrorManager::ReportWarning(GetMemoryCategory(), &noPageWarningOff,
                                    "common\\src\\base\\memory\\poolallocator", __LINE__,
                                    "PoolAllocator::Malloc(): Unable to find a suitable page for "
                                    "allocation! Size: %u. Returning NULL.",
                                    size);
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

void PoolAllocator::Free(void* p)
{
    if (p == nullptr)
    {
        return;
    }
    platform::ScopedLock hold(lock);
    FreeLocked(p);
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
        // The kept block still counts as requested the slot that Free takes away again, or
        // reqSize would wrap below zero when it is freed.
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

void* PoolAllocator::MoveTo(Allocator* target, void* p, uint32_t size)
{
    return MoveToDebug(target, p, size, 0, "common\\src\\base\\memory\\poolallocator", __LINE__);
}

void* PoolAllocator::MoveToDebug(Allocator* target, void* p, uint32_t size, uint32_t, const char*,
                                 unsigned long)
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

void PoolAllocator::DumpStatistics(uint32_t flags, const uint32_t*, const uint32_t*,
                                   DebuggerStream* stream, const char* title)
{
    platform::ScopedLock hold(lock);
    DebuggerStream* out = OpenDump(stream, title);
    if (out == nullptr)
    {
        return;
    }
    const uintptr_t self = reinterpret_cast<uintptr_t>(this);
    if ((flags & 1) != 0)
    {
        out->Print("\r\nDumping usage statistics for PoolAllocator " HWPROBE_ADDRESS
                   "\tOverhead per alloc: %u\r\n",
                   self, 0u);
        AllocatorStatistics::PrintHeader(*out, "Pool Size");
        for (const SizeClass& sizeClass : classes)
        {
            char label[16];
            std::snprintf(label, sizeof(label), "%u", sizeClass.slotSize);
            sizeClass.stats.PrintRow(*out, label);
        }
        totals.PrintRow(*out, "TOTAL");
        out->Print("\r\n");
    }
    if ((flags & 4) != 0)
    {
        out->Print("\r\nDumping tags statistics for PoolAllocator " HWPROBE_ADDRESS
                   "\tOverhead per alloc: %u\r\n",
                   self, 0u);
    }
    if ((flags & 2) != 0)
    {
        bool opened = false;
        for (const SizeClass& sizeClass : classes)
        {
            if (!opened && (sizeClass.full.head != nullptr || sizeClass.partial.head != nullptr))
            {
                out->Print("\r\nDumping allocations for PoolAllocator " HWPROBE_ADDRESS "\r\n",
                           self);
                opened = true;
            }
            DumpClassPages(sizeClass, 2, *out);
        }
        if (opened)
        {
            out->Print("\r\nEnd of allocations for PoolAllocator " HWPROBE_ADDRESS "\r\n", self);
        }
    }
    if ((flags & 8) != 0)
    {
        out->Print("\r\nDumping freelists for PoolAllocator " HWPROBE_ADDRESS "\r\n", self);
        for (const SizeClass& sizeClass : classes)
        {
            DumpClassPages(sizeClass, 8, *out);
        }
        out->Print("\r\nEnd of freelists for PoolAllocator " HWPROBE_ADDRESS "\r\n", self);
    }
    out->FlushPending();
}

void PoolAllocator::DumpClassPages(const SizeClass& sizeClass, uint32_t flag,
                                   DebuggerStream& stream)
{
    if (flag == 2 && (sizeClass.full.head != nullptr || sizeClass.partial.head != nullptr))
    {
        stream.Print("Pool: %u bytes\r\n", sizeClass.slotSize);
    }
    for (const PageList* list : {&sizeClass.full, &sizeClass.partial})
    {
        for (PoolAllocatorPage* page = list->head; page != nullptr; page = page->next)
        {
            Allocator* owner = pages->GetOwner(page);
            if (owner != this)
            {
                ErrorManager::ReportWarning(
                    GetMemoryCategory(), &invalidOwnerWarningOff,
                    "common\\src\\base\\memory\\poolallocatorpage", __LINE__,
                    "Invalid Page Owner while dumping memory statistics!. "
                    "Allocator: " HWPROBE_ADDRESS ". Page: " HWPROBE_ADDRESS
                    ". Marked Owner: " HWPROBE_ADDRESS "\n",
                    reinterpret_cast<uintptr_t>(this), reinterpret_cast<uintptr_t>(page),
                    reinterpret_cast<uintptr_t>(owner));
                continue;
            }
            DumpPage(*page, flag, stream);
        }
    }
}

void PoolAllocator::DumpPage(PoolAllocatorPage& page, uint32_t flag, DebuggerStream& stream)
{
    // Collect the free runs; a list that does not add up ends this page's dump silently.
    const PoolFreeRun* runs[MaxDumpedRuns];
    unsigned int runCount = 0;
    uint32_t freeSlots = 0;
    const uintptr_t area = reinterpret_cast<uintptr_t>(page.SlotArea());
    const uintptr_t areaEnd = area + uintptr_t(page.capacity) * page.slotSize;
    for (const PoolFreeRun* run = page.freeHead; run != nullptr; run = run->next)
    {
        const uintptr_t at = reinterpret_cast<uintptr_t>(run);
        if (runCount == MaxDumpedRuns || run->count == 0 || at < area ||
            (at - area) % page.slotSize != 0 ||
            at + uintptr_t(run->count) * page.slotSize > areaEnd)
        {
            return;
        }
        runs[runCount++] = run;
        freeSlots += run->count;
    }
    if (freeSlots != page.capacity - page.used)
    {
        return;
    }
    std::sort(runs, runs + runCount);

    if (flag == 2)
    {
        stream.Print("%-12s\t%12s\r\n", "Address", "Used size");
        unsigned int next = 0;
        for (uintptr_t slot = area; slot < areaEnd; slot += page.slotSize)
        {
            if (next < runCount && slot >= reinterpret_cast<uintptr_t>(runs[next]))
            {
                const uintptr_t runEnd = reinterpret_cast<uintptr_t>(runs[next]) +
                                         uintptr_t(runs[next]->count) * page.slotSize;
                if (slot < runEnd)
                {
                    continue;
                }
                ++next;
                if (next < runCount && slot >= reinterpret_cast<uintptr_t>(runs[next]))
                {
                    continue;
                }
            }
            stream.Print(HWPROBE_ADDRESS "\t%14u\r\n", slot, page.slotSize);
        }
        stream.Print("Number of allocations: %u\tMax number of allocations: %u\r\n\r\n", page.used,
                     page.capacity);
    }
    else if (runCount > 0)
    {
        stream.Print("\r\nFreelist PoolAllocatorPage: " HWPROBE_ADDRESS
                     "(max alloc size: %u bytes)\r\n%-12s\t%12s\r\n",
                     reinterpret_cast<uintptr_t>(&page), page.slotSize, "Address", "size");
        for (unsigned int i = 0; i < runCount; ++i)
        {
            stream.Print(HWPROBE_ADDRESS "\t%14u\r\n", reinterpret_cast<uintptr_t>(runs[i]),
                         runs[i]->count);
        }
        stream.Print("Number of nodes: %u\r\n", runCount);
    }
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

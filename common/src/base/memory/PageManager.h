#pragma once

#include "common/src/base/memory/AvlTree.h"
#include "common/src/base/memory/PageMap.h"
#include "platform/RecursiveLock.h"

#include <atomic>
#include <cstdint>

namespace vek
{

class Allocator;
struct MetaPage;

// Commits virtual memory in regions of at least 64 KB, hands out runs of 4096-byte pages to
// the allocators registered with it, and records in the page map which allocator owns each
// page, so that a block can be freed from its address alone. Emptied regions leave the page
// map at once, except the oldest one; their memory is kept as a spare, up to a limit, for the
// next region of the same size, and otherwise goes back to the system.
class PageManager
{
public:
    static constexpr uint32_t PageSize = 4096;
    static constexpr uint32_t RegionGranularity = 0x10000;
    // Memory of emptied regions kept committed for reuse, so that a working set that swings
    // back and forth above the first region does not commit and release memory each time.
    static constexpr uint32_t DefaultSpareLimit = 0x400000;
    static constexpr unsigned int MaxAllocators = 255;
    static constexpr unsigned int NoIndex = 255;

    // The process-wide page manager, created on first use; null after teardown.
    static PageManager* Get();

    PageManager();
    virtual ~PageManager();

    // The first page of `count` fresh pages for `owner`, or null.
    void* AllocatePages(Allocator* owner, uint32_t count);
    // Gives a run back. A run that belongs to no region is a fatal error.
    void FreePages(Allocator* owner, void* address, uint32_t count);

    void RegisterAllocator(Allocator* allocator);
    void UnregisterAllocator(Allocator* allocator);
    unsigned int FindAllocatorIndex(Allocator* allocator) const;

    // The registered allocator owning the page of `address`, or null. No lock is taken.
    Allocator* GetOwner(const void* address) const;
    // The first page of the run holding `address`. No lock is taken.
    void* GetRunStart(const void* address) const;

    // Lowers the limit on committed bytes (a test seam: the manager then refuses new regions).
    void SetMaxReserved(uintptr_t bytes);

    // How much memory of emptied regions may stay committed as spares (a test seam); spares
    // beyond a lowered limit are released at once.
    void SetSpareLimit(uint32_t bytes);

    uintptr_t ReservedBytes() const { return reservedBytes; }
    uint32_t SpareBytes() const { return spareBytes; }
    uint32_t PagesInUse() const { return pagesInUse; }

    PageManager(const PageManager&) = delete;
    PageManager& operator=(const PageManager&) = delete;

protected:
    virtual void AssignPages(Allocator* owner, uintptr_t address, uint32_t count);
    virtual void ReleasePages(Allocator* owner, uintptr_t address, uint32_t count);
    virtual void UnmapRegion(uintptr_t address, uint32_t count);

private:
    MetaPage* CreateRegion(uint32_t count);
    // Takes the region out of the page map and the trees; its memory becomes a spare when
    // `mayKeep` and the limit allow, else it goes back to the system.
    void DestroyRegion(MetaPage* region, bool mayKeep);
    void* CommitRegion(uint32_t size);
    void ReleaseRegion(void* memory, uint32_t size, bool mayKeep);
    void ReleaseSpares(uintptr_t keep);
    MetaPage* FindRegion(const AvlTree& byEnd, uintptr_t address, uint32_t count) const;
    uintptr_t TakePages(MetaPage* region, uint32_t count);
    bool IsOldest(const MetaPage* region) const;
    void File(MetaPage* region, bool full);
    void Unfile(MetaPage* region);

    // Committed bytes and their limit are pointer-width: a 64-bit process may pass 4 GB.
    uint32_t initialSize;
    uintptr_t maxReserved;
    uint32_t growSize;
    uintptr_t reservedBytes;
    uintptr_t base;
    uintptr_t limit;
    // Entries in use, read by the lock-free lookups; the array behind it holds all 255
    // entries from the first registration on and never moves until destruction.
    std::atomic<uint8_t> registryCount;
    Allocator** registry;
    AvlTree partialByEnd;
    AvlTree partialByAge;
    AvlTree fullByEnd;
    AvlTree fullByAge;
    uint32_t pagesReserved;
    uint32_t pagesInUse;
    uint32_t runs;
    uint32_t peakPagesReserved;
    uint32_t peakPagesInUse;
    uint32_t peakRuns;
    uint32_t nextSequence;
    struct Spare; // written into the first bytes of a spare region
    Spare* spares;
    uint32_t spareBytes;
    uint32_t spareLimit;
    PageMap pageMap;
    platform::RecursiveLock lock;
};

// Inline: every free of the general allocator asks them.
inline Allocator* PageManager::GetOwner(const void* address) const
{
    const unsigned int index =
        PageMap::OwnerOf(pageMap.Lookup(reinterpret_cast<uintptr_t>(address)));
    return index < registryCount.load(std::memory_order_acquire) ? registry[index] : nullptr;
}

inline void* PageManager::GetRunStart(const void* address) const
{
    return reinterpret_cast<void*>(
        PageMap::RunStartOf(pageMap.Lookup(reinterpret_cast<uintptr_t>(address))) + base);
}

} // namespace vek

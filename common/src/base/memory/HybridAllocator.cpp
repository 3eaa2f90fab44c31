/*
 * Splits requests between two allocators by size and finds a block's allocator again through the
 * page map. Malloc picks a part by its size limit; Free and the reallocation methods ask
 * RequireOwner who holds the block, so they also accept blocks of other registered allocators.
 * Reallocation stays within the owner when that is still the chosen part and otherwise goes
 * through Move.
 */
#include "common/src/base/memory/HybridAllocator.h"

#include "common/src/base/memory/FreeByOwner.h"
#include "common/src/base/memory/MemoryCategory.h"
#include "common/src/base/memory/PackedAllocator.h"
#include "common/src/base/memory/PageManager.h"
#include "common/src/base/memory/PoolAllocator.h"

#include <algorithm>
#include <cstring>

namespace vek
{

// Both parts must be non-null, since their limits are read here, once; a limit that changed later
// would go unnoticed.
HybridAllocator::HybridAllocator(Allocator* first, bool ownsFirst, Allocator* second,
                                 bool ownsSecond, PageManager* pageManager)
    : parts{{first, first->GetMaxAllocSize(), ownsFirst},
            {second, second->GetMaxAllocSize(), ownsSecond}},
      pages(pageManager != nullptr ? pageManager : PageManager::Get()),
      cachedPool(dynamic_cast<PoolAllocator*>(first)),
      packedPart(dynamic_cast<PackedAllocator*>(second))
{
}

HybridAllocator::~HybridAllocator()
{
    for (Part& part : parts)
    {
        if (part.owned)
        {
            delete part.allocator;
        }
    }
    pages->UnregisterAllocator(this);
}

unsigned int HybridAllocator::PartFor(uint32_t size) const
{
    // A size that cannot be rounded up to 16 goes to an unlimited part, which reports it.
    const uint32_t need = size > 0xFFFFFFF0u ? 0xFFFFFFFFu : (size + 15) & ~15u;
    // A request of 20 bytes is compared as 32. For 0xFFFFFFF1 the rounding would wrap to 0 and
    // match the first part, hence the cap above.
    for (unsigned int i = 0; i < PartCount; ++i)
    {
        if (need <= parts[i].maxSize)
        {
            return i;
        }
    }
    return PartCount;
}

void* HybridAllocator::Malloc(uint32_t size)
{
    const unsigned int part = PartFor(size);
    if (part == 0 && cachedPool != nullptr)
    {
        return cachedPool->MallocCached(size);
    }
    // No other part is tried when the chosen one fails, unlike in ReallocDebug.
    return part < PartCount ? parts[part].allocator->Malloc(size) : nullptr;
}

void HybridAllocator::Free(void* p)
{
    if (p == nullptr)
    {
        return;
    }
    Allocator* owner = RequireOwner(pages, p, __LINE__);
    // RequireOwner ends the process rather than return null, so a null cachedPool never matches
    // here.
    if (owner == cachedPool)
    {
        cachedPool->FreeCached(p);
    }
    else
    {
        owner->Free(p);
    }
}

void* HybridAllocator::Realloc(void* p, uint32_t size)
{
    return ReallocDebug(p, size, 0, "common\\src\\base\\memory\\hybridallocator", __LINE__);
}

void* HybridAllocator::ReallocDebug(void* p, uint32_t size, uint32_t, const char*, unsigned long)
{
    if (p == nullptr)
    {
        return Malloc(size);
    }
    Allocator* owner = RequireOwner(pages, p, __LINE__);
    const unsigned int target = PartFor(size);
    void* result = nullptr;
    if (target < PartCount)
    {
        Allocator* part = parts[target].allocator;
        if (part == owner && owner == cachedPool)
        {
            result = cachedPool->ReallocCached(p, size);
        }
        else
        {
            result = part == owner ? owner->Realloc(p, size) : Move(owner, part, p, size);
        }
        if (result != nullptr)
        {
            return result;
        }
    }
    // If the chosen part failed, the parts after it are tried; if no limit admits the size, the
    // search starts at part 0. A failure in part 0 thus leads to part 1, and one in part 1 gives
    // null.
    for (unsigned int i = target < PartCount ? target + 1 : 0; i < PartCount && result == nullptr;
         ++i)
    {
        result = Move(owner, parts[i].allocator, p, size);
    }
    return result;
}

void* HybridAllocator::Move(Allocator* owner, Allocator* target, void* p, uint32_t size)
{
    // Between the pool and the packed allocator the hybrid moves the block itself, so that the
    // pool's side goes through the thread's cache and no lock is held while the block is
    // copied; it does what their MoveTo does.
    uint32_t length;
    if (owner == cachedPool)
    {
        // The whole slot counts as content, since the size first asked for is not looked up.
        length = PoolAllocatorPage::Of(p)->slotSize;
    }
    else if (owner == packedPart && packedPart != nullptr)
    {
        length = PackedBlockHeader::Of(p)->size;
    }
    else
    {
        return owner->MoveTo(target, p, size);
    }
    void* moved = target == cachedPool ? cachedPool->MallocCached(size) : target->Malloc(size);
    if (moved != nullptr)
    {
        // The smaller size bounds the copy: a 64-byte slot growing to 5000 copies 64 bytes, a
        // 5000-byte block shrinking to 40 copies 40.
        std::memcpy(moved, p, std::min(length, size));
        // The old block is given back only after the copy, so a failed allocation leaves it
        // intact.
        if (owner == cachedPool)
        {
            cachedPool->FreeCached(p);
        }
        else
        {
            owner->Free(p);
        }
    }
    return moved;
}

void HybridAllocator::FreeAll()
{
    for (Part& part : parts)
    {
        part.allocator->FreeAll();
    }
}

void HybridAllocator::DumpStatistics(uint32_t flags, const uint32_t* from, const uint32_t* to,
                                     DebuggerStream* stream, const char* title)
{
    if ((flags & 0x20) != 0)
    {
        return;
    }
    for (Part& part : parts)
    {
        part.allocator->DumpStatistics(flags, from, to, stream, title);
    }
}

bool HybridAllocator::Validate()
{
    bool valid = true;
    for (Part& part : parts)
    {
        // Validate comes first in the expression so that the second part is checked even when the
        // first fails.
        valid = part.allocator->Validate() && valid;
    }
    return valid;
}

bool HybridAllocator::ValidatePointer(void* p)
{
    // Null is not filtered out here as it is in Free; it goes to the owner lookup.
    return RequireOwner(pages, p, __LINE__)->ValidatePointer(p);
}

uint32_t HybridAllocator::GetMaxAllocSize()
{
    return std::max(parts[0].maxSize, parts[1].maxSize);
}

int HybridAllocator::GetCategory()
{
    return GetMemoryCategory();
}

void* HybridAllocator::MoveTo(Allocator*, void*, uint32_t)
{
    return nullptr;
}

void* HybridAllocator::MoveToDebug(Allocator*, void*, uint32_t, uint32_t, const char*,
                                   unsigned long)
{
    return nullptr;
}

void HybridAllocator::Reserved16(uint32_t value)
{
    for (Part& part : parts)
    {
        part.allocator->Reserved16(value);
    }
}

void HybridAllocator::Reserved17()
{
    for (Part& part : parts)
    {
        part.allocator->Reserved17();
    }
}

} // namespace vek

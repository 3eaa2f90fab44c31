#include "common/src/base/memory/FreeSpaceMap.h"

#include "common/src/base/memory/Poison.h"

namespace vek
{
namespace
{
using Range = FreeSpaceMap::Range;

Range* RangeAt(std::uintptr_t start)
{
    return reinterpret_cast<Range*>(start);
}

Range* RangeOfSizeNode(AvlNode* node)
{
    return reinterpret_cast<Range*>(reinterpret_cast<unsigned char*>(node) - sizeof(AvlNode));
}

std::uint32_t Length(const Range* range)
{
    return static_cast<std::uint32_t>(range->bySize.value);
}
} // namespace

void FreeSpaceMap::Init(std::uint32_t unitBytes)
{
    unit = unitBytes;
    addressTree.Init();
    sizeTree.Init();
}

void FreeSpaceMap::Insert(std::uintptr_t start, std::uint32_t length)
{
    // The range's bookkeeping goes into its first bytes, which may have been marked free.
    UnpoisonMemory(reinterpret_cast<void*>(start), sizeof(Range));
    Range* range = RangeAt(start);
    AvlNode* after = addressTree.UpperBound(start);
    AvlNode* before = after != nullptr ? addressTree.PrevNode(after) : addressTree.LastNode();
    Range* previous = reinterpret_cast<Range*>(before);
    Range* next = reinterpret_cast<Range*>(after);
    const bool joinsPrevious = previous != nullptr && End(previous) == start;
    const bool joinsNext =
        next != nullptr && start + std::uintptr_t(unit) * length == next->byAddress.value;

    // A grown range is placed in the size tree as if removed and inserted again; Update keeps
    // it where it is when that is already its place.
    if (joinsPrevious)
    {
        std::uint32_t merged = Length(previous) + length;
        if (joinsNext)
        {
            merged += Length(next);
            Remove(next);
        }
        sizeTree.Update(&previous->bySize, merged);
    }
    else if (joinsNext)
    {
        TakePlace(next, range, start, length + Length(next));
    }
    else
    {
        addressTree.Insert(&range->byAddress, start);
        sizeTree.Insert(&range->bySize, length);
    }
}

std::uintptr_t FreeSpaceMap::Allocate(std::uint32_t& count)
{
    AvlNode* fit = sizeTree.LowerBound(count);
    if (fit == nullptr)
    {
        return 0;
    }
    Range* range = RangeOfSizeNode(fit);
    const std::uintptr_t start = range->byAddress.value;
    const std::uint32_t length = Length(range);
    const std::uintptr_t tail = start + std::uintptr_t(unit) * count;
    if (std::uint64_t(unit) * (length - count) < sizeof(Range))
    {
        Remove(range);
        count = length;
    }
    else if (tail - start < sizeof(Range))
    {
        // The tail's bookkeeping would overlap the range's own while it takes its place.
        Remove(range);
        Insert(tail, length - count);
    }
    else
    {
        // The tail touches no other free range (ranges are merged), so it simply takes the
        // range's place in address order.
        UnpoisonMemory(reinterpret_cast<void*>(tail), sizeof(Range));
        TakePlace(range, RangeAt(tail), tail, length - count);
    }
    return start;
}

std::uint32_t FreeSpaceMap::Largest() const
{
    const AvlNode* last = sizeTree.LastNode();
    return last != nullptr ? static_cast<std::uint32_t>(last->value) : 0;
}

std::uint32_t FreeSpaceMap::RangeLength(const AvlNode* addressNode)
{
    return Length(reinterpret_cast<const Range*>(addressNode));
}

void FreeSpaceMap::TakePlace(Range* old, Range* range, std::uintptr_t start, std::uint32_t length)
{
    addressTree.Replace(&old->byAddress, &range->byAddress);
    range->byAddress.value = start;
    sizeTree.Replace(&old->bySize, &range->bySize);
    sizeTree.Update(&range->bySize, length);
}

void FreeSpaceMap::Remove(Range* range)
{
    addressTree.Erase(&range->byAddress);
    sizeTree.Erase(&range->bySize);
}

std::uintptr_t FreeSpaceMap::End(const Range* range) const
{
    return range->byAddress.value + std::uintptr_t(unit) * Length(range);
}

} // namespace vek

/*
 * Creates the instance on the first Get(), in memory from the AllocatorFrameworkObject allocator,
 * and on teardown destroys it in place and gives the block back to that allocator.
 */
#include "common/src/base/memory/PageManagerNative.h"

#include "common/src/base/InstanceManager.h"
#include "common/src/base/memory/Allocator.h"
#include "common/src/base/memory/DefaultAllocators.h"

#include <new>

namespace vek
{
namespace
{
std::atomic<PageManagerNative*> instance{nullptr};

PageManagerNative* Create()
{
    void* block = AllocOrThrow(GetAllocator(AllocatorFrameworkObject), sizeof(PageManagerNative));
    return new (block) PageManagerNative;
}

void Destroy()
{
    // Take yields the instance to destroy, or null when there is none, and then nothing is done.
    if (PageManagerNative* native = InstanceManager::Take(instance))
    {
        native->~PageManagerNative();
        if (Allocator* allocator = GetAllocator(AllocatorFrameworkObject))
        {
            allocator->Free(native);
        }
    }
}
} // namespace

PageManagerNative* PageManagerNative::Get()
{
    return InstanceManager::Get(instance, InstanceManager::SingletonPageManagerNative, &Create,
                                &Destroy);
}

} // namespace vek

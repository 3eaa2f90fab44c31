#pragma once

#include <atomic>
#include <cstdint>

namespace platform
{

// A lock that one thread, its owner, takes on nearly every call, and other threads take
// rarely. Where the system offers a ProcessBarrier, the owner's way in is a plain store, a
// compiler barrier and a load, and the others pay instead with the process-wide barrier; else
// the owner's store is a full barrier. Lives in memory set to zero or Initialize()d.
class OwnerLock
{
public:
    // Chooses the owner's way for every OwnerLock; call it before the first one is used.
    static void Prepare();

    void Initialize()
    {
        owner.store(0, std::memory_order_relaxed);
        others.store(0, std::memory_order_relaxed);
    }

    void OwnerEnter()
    {
        Announce();
        if (others.load(std::memory_order_seq_cst) != 0)
        {
            OwnerWait();
        }
    }
    void OwnerLeave() { owner.store(0, std::memory_order_release); }

    // For any thread but the owner.
    void OtherEnter();
    void OtherLeave() { others.store(0, std::memory_order_release); }

private:
    void Announce()
    {
        if (cheapOwner.load(std::memory_order_relaxed))
        {
            owner.store(1, std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst);
        }
        else
        {
            owner.store(1, std::memory_order_seq_cst);
        }
    }
    [[gnu::noinline]] void OwnerWait();

    static inline std::atomic<bool> cheapOwner{false};

    std::atomic<uint32_t> owner;
    std::atomic<uint32_t> others;
};

} // namespace platform

#include "platform/OwnerLock.h"

#include "platform/ProcessBarrier.h"

#include <thread>

namespace platform
{

void OwnerLock::Prepare()
{
    cheapOwner.store(EnableProcessBarrier(), std::memory_order_relaxed);
}

void OwnerLock::OwnerWait()
{
    // Step back while another thread holds the lock, then announce again.
    do
    {
        owner.store(0, std::memory_order_release);
        while (others.load(std::memory_order_acquire) != 0)
        {
            std::this_thread::yield();
        }
        Announce();
    } while (others.load(std::memory_order_seq_cst) != 0);
}

void OwnerLock::OtherEnter()
{
    while (others.exchange(1, std::memory_order_seq_cst) != 0)
    {
        std::this_thread::yield();
    }
    if (cheapOwner.load(std::memory_order_relaxed))
    {
        ProcessBarrier();
    }
    // The owner is in the middle of a call: it holds the lock for a few instructions.
    while (owner.load(std::memory_order_seq_cst) != 0)
    {
        std::this_thread::yield();
    }
}

} // namespace platform

#include "platform/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <linux/futex.h>
#include <new>
#include <pthread.h>
#include <sys/single_threaded.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform
{
namespace
{
// A futex word plus the owning thread and its depth. The allocators take a lock on every call,
// so the uncontended path must be cheap: while the process has a single thread nobody can
// contend, and the lock word is written without an atomic instruction. A thread created while
// the lock is held sees it held (thread creation orders memory), and a later Leave sees the
// process threaded and takes the atomic path.
struct FutexLock
{
    enum : uint32_t
    {
        Free = 0,
        Held = 1,
        HeldWithWaiters = 2,
    };

    std::atomic<uint32_t> state;
    std::atomic<uintptr_t> owner; // only the owner ever stores its own id here
    uint32_t depth;
};

FutexLock* Native(unsigned char* storage)
{
    return std::launder(reinterpret_cast<FutexLock*>(storage));
}

uintptr_t Self()
{
    return static_cast<uintptr_t>(pthread_self());
}

void Pause()
{
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}

// Holders keep the lock for a few hundred instructions at most, so a waiter spins a while
// before it goes to sleep.
bool TryTake(std::atomic<uint32_t>& word)
{
    const int spins = 100;
    for (int i = 0; i < spins; ++i)
    {
        uint32_t expected = FutexLock::Free;
        if (word.load(std::memory_order_relaxed) == FutexLock::Free &&
            word.compare_exchange_weak(expected, FutexLock::Held, std::memory_order_acquire,
                                       std::memory_order_relaxed))
        {
            return true;
        }
        Pause();
    }
    return false;
}

void Wait(std::atomic<uint32_t>& word, uint32_t expected)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr,
            nullptr, 0);
}

void WakeOne(std::atomic<uint32_t>& word)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr,
            0);
}
} // namespace

void RecursiveLock::Initialize()
{
    static_assert(sizeof(FutexLock) <= sizeof(storage), "lock storage too small");
    static_assert(std::atomic<uint32_t>::is_always_lock_free, "the futex word must be lock-free");
    FutexLock* lock = new (storage) FutexLock;
    lock->state.store(FutexLock::Free, std::memory_order_relaxed);
    lock->owner.store(0, std::memory_order_relaxed);
    lock->depth = 0;
}

void RecursiveLock::Destroy()
{
    Native(storage)->~FutexLock();
}

void RecursiveLock::Enter()
{
    FutexLock* lock = Native(storage);
    const uintptr_t self = Self();
    if (lock->owner.load(std::memory_order_relaxed) == self)
    {
        ++lock->depth;
        return;
    }
    if (__libc_single_threaded != 0)
    {
        lock->state.store(FutexLock::Held, std::memory_order_relaxed);
    }
    else if (!TryTake(lock->state))
    {
        // Contended: mark the waiters, sleep until the word changes, try again.
        while (lock->state.exchange(FutexLock::HeldWithWaiters, std::memory_order_acquire) !=
               FutexLock::Free)
        {
            Wait(lock->state, FutexLock::HeldWithWaiters);
        }
    }
    lock->owner.store(self, std::memory_order_relaxed);
    lock->depth = 1;
}

bool RecursiveLock::TryEnter()
{
    FutexLock* lock = Native(storage);
    const uintptr_t self = Self();
    if (lock->owner.load(std::memory_order_relaxed) == self)
    {
        ++lock->depth;
        return true;
    }
    uint32_t expected = FutexLock::Free;
    if (!lock->state.compare_exchange_strong(expected, FutexLock::Held, std::memory_order_acquire,
                                             std::memory_order_relaxed))
    {
        return false;
    }
    lock->owner.store(self, std::memory_order_relaxed);
    lock->depth = 1;
    return true;
}

void RecursiveLock::Leave()
{
    FutexLock* lock = Native(storage);
    if (--lock->depth > 0)
    {
        return;
    }
    lock->owner.store(0, std::memory_order_relaxed);
    if (__libc_single_threaded != 0)
    {
        lock->state.store(FutexLock::Free, std::memory_order_relaxed);
        return;
    }
    if (lock->state.exchange(FutexLock::Free, std::memory_order_release) ==
        FutexLock::HeldWithWaiters)
    {
        WakeOne(lock->state);
    }
}

} // namespace platform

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
//
// A release makes the wake system call only when a thread sleeps on the word and none is
// already woken and on its way: `sleepers` counts the threads that may sleep, and the Waking
// bit of the word says that a woken thread has not yet looked at the word again. A thread that
// waits for a busy lock is slow to be scheduled again, and the owner releases and takes the
// lock many times meanwhile; without the bit each of those releases would wake another.
struct FutexLock
{
    enum : uint32_t
    {
        Held = 1,
        Waking = 2,
    };

    std::atomic<uint32_t> state;
    std::atomic<uint32_t> sleepers;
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

// Takes the lock if the word says it is free, keeping the Waking bit as it is.
bool TakeIfFree(std::atomic<uint32_t>& word)
{
    uint32_t seen = word.load(std::memory_order_relaxed);
    while ((seen & FutexLock::Held) == 0)
    {
        if (word.compare_exchange_weak(seen, seen | FutexLock::Held, std::memory_order_seq_cst,
                                       std::memory_order_relaxed))
        {
            return true;
        }
    }
    return false;
}

// Holders keep the lock for a few hundred instructions at most, so a waiter spins a while
// before it goes to sleep.
bool TryTake(std::atomic<uint32_t>& word)
{
    const int spins = 100;
    for (int i = 0; i < spins; ++i)
    {
        if ((word.load(std::memory_order_relaxed) & FutexLock::Held) == 0 && TakeIfFree(word))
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

// Contended: sleep until the word is free, then take it.
//
// Why no wake-up is lost. The count, the word's changes and Leave's read of the count are all
// sequentially consistent. A thread counts itself before it reads the word, and sleeps only on
// a value that says held and not waking; the kernel sleeps it only if the word still has that
// value. The release of that hold clears Held after the thread's read and then reads the count,
// so it sees the thread counted. It wakes one sleeper, unless Waking is set: then a wake came
// after the thread's read (its own value had the bit clear), while the thread already slept or
// had a stale value the kernel refuses, so that wake either woke a sleeper that is now on its
// way or let this thread through. Every thread that comes back from the kernel clears the bit
// before it looks at the word, so the bit never outlives the wake it stands for by more than a
// look, and a thread that finds the bit set before it sleeps clears it (at worst a later release
// wakes once more than needed).
void Sleep(FutexLock* lock)
{
    std::atomic<uint32_t>& word = lock->state;
    lock->sleepers.fetch_add(1, std::memory_order_seq_cst);
    uint32_t seen = word.load(std::memory_order_seq_cst);
    for (;;)
    {
        if ((seen & FutexLock::Held) == 0)
        {
            if (word.compare_exchange_weak(seen, seen | FutexLock::Held, std::memory_order_seq_cst,
                                           std::memory_order_seq_cst))
            {
                break;
            }
        }
        else if ((seen & FutexLock::Waking) != 0)
        {
            const uint32_t cleared = seen & ~uint32_t(FutexLock::Waking);
            if (word.compare_exchange_weak(seen, cleared, std::memory_order_seq_cst,
                                           std::memory_order_seq_cst))
            {
                seen = cleared;
            }
        }
        else
        {
            Wait(word, seen);
            seen = word.fetch_and(~uint32_t(FutexLock::Waking), std::memory_order_seq_cst) &
                   ~uint32_t(FutexLock::Waking);
        }
    }
    lock->sleepers.fetch_sub(1, std::memory_order_relaxed);
}
} // namespace

void RecursiveLock::Initialize()
{
    static_assert(sizeof(FutexLock) <= sizeof(storage), "lock storage too small");
    static_assert(std::atomic<uint32_t>::is_always_lock_free, "the futex word must be lock-free");
    FutexLock* lock = new (storage) FutexLock;
    lock->state.store(0, std::memory_order_relaxed);
    lock->sleepers.store(0, std::memory_order_relaxed);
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
        Sleep(lock);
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
    if (!TakeIfFree(lock->state))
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
        lock->state.store(0, std::memory_order_relaxed);
        return;
    }
    // The owner knows Held is set: subtracting it clears it in one instruction.
    const uint32_t before = lock->state.fetch_sub(FutexLock::Held, std::memory_order_seq_cst);
    if ((before & FutexLock::Waking) != 0 || lock->sleepers.load(std::memory_order_seq_cst) == 0)
    {
        return;
    }
    // Wakes one sleeper unless another release has just done so (the word may be held again).
    uint32_t seen = lock->state.load(std::memory_order_relaxed);
    while ((seen & FutexLock::Waking) == 0)
    {
        if (lock->state.compare_exchange_weak(seen, seen | FutexLock::Waking,
                                              std::memory_order_seq_cst, std::memory_order_relaxed))
        {
            WakeOne(lock->state);
            return;
        }
    }
}

} // namespace platform

#pragma once

#include "platform/RecursiveLock.h"

namespace platform
{

// Holds a RecursiveLock for the lifetime of a scope.
class ScopedLock
{
public:
    enum Adopt
    {
        AlreadyEntered
    };

    explicit ScopedLock(RecursiveLock& lock) : lock(lock) { lock.Enter(); }
    // Takes over a lock the caller has entered.
    ScopedLock(RecursiveLock& lock, Adopt) : lock(lock) {}
    ~ScopedLock() { lock.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    RecursiveLock& lock;
};

} // namespace platform

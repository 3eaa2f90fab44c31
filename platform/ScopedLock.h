#pragma once

#include "platform/RecursiveLock.h"

namespace platform
{

// Holds a RecursiveLock for the lifetime of a scope.
class ScopedLock
{
public:
    explicit ScopedLock(RecursiveLock& lock) : lock(lock) { lock.Enter(); }
    ~ScopedLock() { lock.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    RecursiveLock& lock;
};

} // namespace platform

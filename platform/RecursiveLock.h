#pragma once

#include "platform/Export.h"

namespace platform
{

// A recursive lock (critical section) with explicit set-up and tear-down, so that it can
// live in static storage without a static constructor.
class HWPROBE_API RecursiveLock
{
public:
    void Initialize();
    void Destroy();
    void Enter();
    // Enters only when no other thread holds the lock; true when it entered.
    bool TryEnter();
    void Leave();

private:
    // Opaque storage for the platform's lock object; its size is checked where it is used.
    alignas(8) unsigned char storage[64];
};

} // namespace platform

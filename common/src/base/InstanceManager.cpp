#include "common/src/base/InstanceManager.h"

#include "common/src/base/ErrorManager.h"
#include "platform/DebugOutput.h"
#include "platform/ModuleUnload.h"

#include <cstdio>
#include <thread>

namespace vek
{
namespace
{
struct SingletonInfo
{
    const char* name;
    bool reportsMissing; // shows the FATAL SINGLETON ERROR box when asked for after teardown
};

const SingletonInfo singletons[InstanceManager::SingletonCount] = {
    {"InstanceManager", true},   {"PageManager", true},         {"PageManagerNative", true},
    {"ErrorManager", true},      {"vek::DebuggerStream", true}, {"allocator kind 0", false},
    {"allocator kind 1", false}, {"allocator kind 2", false},   {"allocator kind 4", false},
};

struct Teardown
{
    InstanceManager::Singleton id;
    void (*destroy)();
};

// All of this is zero- or constant-initialised: nothing runs when the library is loaded.
enum LockState
{
    LockAbsent,
    LockBeingCreated,
    LockReady,
    LockTornDown
};
platform::RecursiveLock lockStorage;
std::atomic<platform::RecursiveLock*> lockInstance{nullptr};
std::atomic<int> lockState{LockAbsent};
// Construction-started bits, one per singleton but the lock (whose state says as much);
// changed only under the lock.
std::uint32_t constructionStarted;
// Each singleton registers once at most, so the list never overflows.
Teardown teardowns[InstanceManager::SingletonCount];
unsigned teardownCount;

// Registration and teardown are traced only when diagnostics are asked for.
void Trace(const char* event, InstanceManager::Singleton id)
{
    if (!platform::IsDebugOutputRequested())
    {
        return;
    }
    char text[96];
    std::snprintf(text, sizeof(text), "InstanceManager: %s %s\n", event, singletons[id].name);
    platform::WriteDebugOutput(text);
}

void DestroyLock()
{
    lockStorage.Enter();
    lockInstance.store(nullptr, std::memory_order_release);
    lockState.store(LockTornDown, std::memory_order_release);
    lockStorage.Leave();
    lockStorage.Destroy();
}

// The singleton lock, created by the first caller while any others wait; null once torn down.
platform::RecursiveLock* AcquireLock()
{
    if (platform::RecursiveLock* lock = lockInstance.load(std::memory_order_acquire))
    {
        return lock;
    }
    int state = LockAbsent;
    if (lockState.compare_exchange_strong(state, LockBeingCreated, std::memory_order_acq_rel))
    {
        lockStorage.Initialize();
        teardowns[teardownCount++] = {InstanceManager::SingletonInstanceManager, &DestroyLock};
        platform::CallAtModuleUnload(&InstanceManager::RunTeardowns);
        Trace("registered", InstanceManager::SingletonInstanceManager);
        lockInstance.store(&lockStorage, std::memory_order_release);
        lockState.store(LockReady, std::memory_order_release);
        return &lockStorage;
    }
    while (lockState.load(std::memory_order_acquire) == LockBeingCreated)
    {
        std::this_thread::yield();
    }
    return lockInstance.load(std::memory_order_acquire);
}
} // namespace

platform::RecursiveLock* InstanceManager::GetInstanceLock()
{
    platform::RecursiveLock* lock = AcquireLock();
    if (lock == nullptr)
    {
        ReportMissing(SingletonInstanceManager);
    }
    return lock;
}

void InstanceManager::RunTeardowns()
{
    // A teardown may create a singleton that did not exist yet; it registers at the end of
    // the list and so is torn down next.
    while (teardownCount > 0)
    {
        const Teardown entry = teardowns[--teardownCount];
        entry.destroy();
        Trace("tore down", entry.id);
    }
}

InstanceManager::Hold::Hold() : lock(AcquireLock())
{
    if (lock != nullptr)
    {
        lock->Enter();
    }
}

InstanceManager::Hold::~Hold()
{
    if (lock != nullptr)
    {
        lock->Leave();
    }
}

bool InstanceManager::BeginConstruction(Singleton id)
{
    if ((constructionStarted & (1u << id)) != 0)
    {
        return false;
    }
    constructionStarted |= 1u << id;
    return true;
}

void InstanceManager::AbandonConstruction(Singleton id)
{
    constructionStarted &= ~(1u << id);
}

void InstanceManager::RegisterTeardown(Singleton id, void (*destroy)())
{
    teardowns[teardownCount++] = {id, destroy};
    Trace("registered", id);
}

void InstanceManager::ReportMissing(Singleton id)
{
    if (!singletons[id].reportsMissing)
    {
        return;
    }
    char text[320];
    std::snprintf(text, sizeof(text),
                  "The program is trying to get the singleton instance for class %s but the "
                  "instance is NULL. Probably that you are trying to access it after it has "
                  "been deinitialized!!!\nThe program will crash shortly!",
                  singletons[id].name);
    ErrorManager::ShowMessageBox(DialogSingletonError, "FATAL SINGLETON ERROR", text);
}

} // namespace vek

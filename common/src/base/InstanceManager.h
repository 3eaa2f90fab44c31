#pragma once

#include "platform/RecursiveLock.h"

#include <atomic>
#include <cstdint>

namespace vek
{

// Creates the base runtime's singletons on first use and tears them down when the library is
// unloaded, so that loading hwprobe runs no code. Each singleton is a pointer in static storage
// plus a construction-started bit; creation runs under one recursive lock, so creating one
// singleton may create others on the same thread. Teardowns run in reverse order of
// registration, and a singleton that has been torn down is never created again.
class InstanceManager
{
public:
    enum Singleton
    {
        SingletonInstanceManager,
        SingletonPageManager,
        SingletonPageManagerNative,
        SingletonErrorManager,
        SingletonDebuggerStream,
        SingletonPoolAllocator,
        SingletonPackedAllocator,
        SingletonGeneralAllocator,
        SingletonFrameworkObjectAllocator,
        SingletonCount
    };

    // The singleton lock, created on first call. After teardown: the FATAL SINGLETON ERROR
    // box, then null.
    static platform::RecursiveLock* GetInstanceLock();

    // Returns the singleton in `instance`, creating it with `create` on first use and
    // registering `destroy` for teardown once it is complete. Null after teardown (after the
    // FATAL SINGLETON ERROR box for the named singletons). An exception from `create` passes
    // through and a later call tries again.
    template <typename T>
    static T* Get(std::atomic<T*>& instance, Singleton id, T* (*create)(), void (*destroy)())
    {
        if (T* existing = instance.load(std::memory_order_acquire))
        {
            return existing;
        }
        Hold hold;
        if (instance.load(std::memory_order_acquire) == nullptr && BeginConstruction(id))
        {
            T* created;
            try
            {
                created = create();
            }
            catch (...)
            {
                AbandonConstruction(id);
                throw;
            }
            instance.store(created, std::memory_order_release);
            RegisterTeardown(id, destroy);
        }
        T* result = instance.load(std::memory_order_acquire);
        if (result == nullptr)
        {
            ReportMissing(id);
        }
        return result;
    }

    // For teardowns: takes the singleton out of `instance` under the lock and returns it.
    template <typename T> static T* Take(std::atomic<T*>& instance)
    {
        Hold hold;
        return instance.exchange(nullptr, std::memory_order_acq_rel);
    }

    // Runs the registered teardowns, latest first. The library's unload calls it; it returns
    // at once when everything has been torn down already.
    static void RunTeardowns();

private:
    // Holds the singleton lock for a scope, or nothing once the lock itself is torn down.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        platform::RecursiveLock* lock;
    };

    static bool BeginConstruction(Singleton id);
    static void AbandonConstruction(Singleton id);
    static void RegisterTeardown(Singleton id, void (*destroy)());
    static void ReportMissing(Singleton id);
};

} // namespace vek

/*
 * Blocks threads on a condition variable until a flag or a count, changed under the same mutex,
 * lets them through.
 */
#pragma once

#include <condition_variable>
#include <mutex>

// Lets threads wait until another one opens it.
class Gate
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> hold(mutex);
        open = true;
        opened.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> hold(mutex);
        // The flag is tested before sleeping, so a Wait after Open returns at once; nothing closes
        // the gate again.
        opened.wait(hold, [this] { return open; });
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

// Counts threads in; Wait returns once all have arrived.
class Arrivals
{
public:
    explicit Arrivals(int expected) : expected(expected) {}
    void Arrive()
    {
        std::lock_guard<std::mutex> hold(mutex);
        ++arrived;
        changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> hold(mutex);
        // Tests equality, so Arrive must not run more than `expected` times: with 3 expected, a
        // Wait begun after a fourth arrival would never return.
        changed.wait(hold, [this] { return arrived == expected; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    const int expected;
    int arrived = 0;
};

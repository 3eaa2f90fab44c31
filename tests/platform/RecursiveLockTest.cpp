#include "platform/RecursiveLock.h"
#include "platform/ScopedLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace
{

class RecursiveLockTest : public ::testing::Test
{
protected:
    void SetUp() override { lock.Initialize(); }
    void TearDown() override { lock.Destroy(); }

    platform::RecursiveLock lock;
};

// Taken first while the process may still have a single thread, then held across the creation
// of a thread that must wait for it.
TEST_F(RecursiveLockTest, AThreadStartedWhileTheLockIsHeldWaitsForItsRelease)
{
    std::atomic<bool> entered{false};
    lock.Enter();
    lock.Enter();
    std::thread waiter(
        [&]
        {
            platform::ScopedLock hold(lock);
            entered = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lock.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered) << "the lock was taken while its owner still held it once";
    lock.Leave();
    waiter.join();
    EXPECT_TRUE(entered);
}

// Runs `round` `rounds` times on each of `threadCount` threads. A thread left asleep on the lock
// for good (a release that missed it) stops the process at the deadline, well before the test
// timeout, and says why.
void RunOnThreads(int threadCount, int rounds, const std::function<void()>& round)
{
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    round();
                }
                ++finished;
            });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (finished < threadCount && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (finished < threadCount)
    {
        std::fprintf(stderr,
                     "%d of %d threads are still waiting for the lock: a wake-up was lost.\n",
                     threadCount - finished.load(), threadCount);
        std::abort();
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

// Every thread enters twice and bumps a plain counter: a lost update means two owners at once.
TEST_F(RecursiveLockTest, ThreadsNeverHoldItTogether)
{
    const int threadCount = 4;
    const int rounds = 20000;
    long counter = 0;
    RunOnThreads(threadCount, rounds,
                 [&]
                 {
                     platform::ScopedLock outer(lock);
                     platform::ScopedLock inner(lock);
                     const long seen = counter;
                     counter = seen + 1;
                 });
    EXPECT_EQ(long(threadCount) * rounds, counter);
}

// Each owner holds the lock long past a waiter's spinning, so the waiters go to sleep on nearly
// every round and every release must wake one of them.
TEST_F(RecursiveLockTest, EverySleepingWaiterIsWokenByARelease)
{
    const int threadCount = 4;
    const int rounds = 300;
    long counter = 0;
    RunOnThreads(threadCount, rounds,
                 [&]
                 {
                     platform::ScopedLock hold(lock);
                     std::this_thread::sleep_for(std::chrono::microseconds(20));
                     ++counter;
                 });
    EXPECT_EQ(long(threadCount) * rounds, counter);
}

} // namespace

#include "platform/RecursiveLock.h"
#include "platform/ScopedLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// Every thread enters twice and bumps a plain counter: a lost update means two owners at once.
TEST_F(RecursiveLockTest, ThreadsNeverHoldItTogether)
{
    const int threadCount = 4;
    const int rounds = 20000;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    platform::ScopedLock outer(lock);
                    platform::ScopedLock inner(lock);
                    const long seen = counter;
                    counter = seen + 1;
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(long(threadCount) * rounds, counter);
}

} // namespace

#include "common/src/base/ErrorManager.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "tests/base/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Must be the first use of the runtime in this program: the threads race to create the lock
// and the singletons, and every one of them must be created exactly once (diagnostics are
// asked for, so that each registration is traced).
TEST(SingletonCreation, ThreadsRacingForTheFirstUseShareOneInstance)
{
    static char diagnostics[] = "HWPROBE_DEBUG_OUTPUT=stderr";
    putenv(diagnostics);
    ReportCapture capture;
    const int Threads = 8;
    std::atomic<bool> go{false};
    std::vector<vek::Allocator*> allocators(Threads);
    std::vector<vek::ErrorManager*> errorManagers(Threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                while (!go.load())
                {
                    std::this_thread::yield();
                }
                allocators[i] = vek::GetAllocator(vek::AllocatorFrameworkObject);
                errorManagers[i] = vek::ErrorManager::Get();
            });
    }
    go.store(true);
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    ASSERT_NE(nullptr, allocators[0]);
    ASSERT_NE(nullptr, errorManagers[0]);
    EXPECT_EQ(Threads, std::count(allocators.begin(), allocators.end(), allocators[0]));
    EXPECT_EQ(Threads, std::count(errorManagers.begin(), errorManagers.end(), errorManagers[0]));
    EXPECT_EQ((std::vector<std::string>{
                  "InstanceManager: registered InstanceManager\n",
                  "InstanceManager: registered vek::DebuggerStream\n",
                  "InstanceManager: registered ErrorManager\n",
                  "InstanceManager: registered allocator kind 4\n",
              }),
              capture.outputs);
    EXPECT_TRUE(capture.boxes.empty());
}

TEST(SingletonCreation, KindsWithoutAnAllocatorAreNull)
{
    for (int kind : {-1, 3, 5})
    {
        EXPECT_EQ(nullptr, vek::GetAllocator(kind)) << kind;
    }
}

} // namespace

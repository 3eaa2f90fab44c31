/*
 * Checks that platform::ProcessorTurns pins the calling thread to its allowed processors one after
 * another and gives back the full set when it is destroyed. AllowedNow, Allow and RunningOn hide
 * the Windows and pthread affinity calls, so the tests compare plain processor numbers in
 * ascending order. Affinity belongs to the thread, so a test that narrows it has to widen it again
 * before it ends.
 */
#include "platform/ProcessorTurns.h"

#include <gtest/gtest.h>

#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#endif

namespace
{

using Processors = std::vector<unsigned>;

#if defined(_WIN32)
// Windows tells a thread's mask only as the one a change replaces.
Processors AllowedNow()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
    // The process mask is used for the swap because a thread's mask must be a subset of it; the
    // next call puts the old mask back.
    const DWORD_PTR own = SetThreadAffinityMask(GetCurrentThread(), process);
    SetThreadAffinityMask(GetCurrentThread(), own);
    Processors processors;
    for (unsigned processor = 0; processor < sizeof(DWORD_PTR) * 8; ++processor)
    {
        // The one is widened before the shift, since shifting an int by 32 or more is undefined.
        if ((own & (DWORD_PTR(1) << processor)) != 0)
        {
            processors.push_back(processor);
        }
    }
    return processors;
}

void Allow(const Processors& processors)
{
    DWORD_PTR mask = 0;
    for (unsigned processor : processors)
    {
        mask |= DWORD_PTR(1) << processor;
    }
    // Zero is the call's failure result, otherwise it returns the previous mask.
    ASSERT_NE(SetThreadAffinityMask(GetCurrentThread(), mask), DWORD_PTR(0));
}

unsigned RunningOn()
{
    return GetCurrentProcessorNumber();
}
#else
Processors AllowedNow()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(pthread_self(), sizeof(set), &set);
    Processors processors;
    for (unsigned processor = 0; processor < CPU_SETSIZE; ++processor)
    {
        if (CPU_ISSET(processor, &set))
        {
            processors.push_back(processor);
        }
    }
    return processors;
}

void Allow(const Processors& processors)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned processor : processors)
    {
        CPU_SET(processor, &set);
    }
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof(set), &set), 0);
}

unsigned RunningOn()
{
    return static_cast<unsigned>(sched_getcpu());
}
#endif

TEST(ProcessorTurns, RunsTheThreadOnEachOfItsProcessorsInTurnAndThenOnAllAgain)
{
    const Processors before = AllowedNow();
    {
        platform::ProcessorTurns turns;
        ASSERT_EQ(turns.Processors(), before);
        if (before.size() < 2)
        {
            GTEST_SKIP() << "this thread may use one processor only";
        }
        // Two rounds, so the wrap is covered: with processors 0, 2 and 5, turn 3 expects 0 again.
        for (size_t turn = 0; turn < 2 * before.size(); ++turn)
        {
            turns.Next();
            const unsigned expected = before[turn % before.size()];
            EXPECT_EQ(AllowedNow(), Processors{expected}) << "turn " << turn;
            EXPECT_EQ(RunningOn(), expected) << "turn " << turn;
        }
    }
    // Read after the inner scope, once the destructor has run.
    EXPECT_EQ(AllowedNow(), before);
}

TEST(ProcessorTurns, LeavesAThreadThatMayUseOneProcessorWhereItIs)
{
    const Processors before = AllowedNow();
    ASSERT_FALSE(before.empty());
    const Processors one = {before.back()};
    Allow(one);
    {
        platform::ProcessorTurns turns;
        EXPECT_EQ(turns.Processors(), one);
        turns.Next();
        EXPECT_EQ(AllowedNow(), one);
    }
    EXPECT_EQ(AllowedNow(), one);
    Allow(before);
}

} // namespace

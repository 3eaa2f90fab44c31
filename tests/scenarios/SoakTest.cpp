// A thousand detections in one process, beside the bundled plug-ins and fixture plug-ins, one
// of which fails two runs in three (once with a framework exception, once with a foreign one).
// Afterwards the process is where it was after the first few: no module left mapped, no page
// of hwprobe's runtime still in use, and resident memory within what the C library's heap
// may keep cached.

#include "common/src/base/memory/PageStatistics.h"
#include "detection/DetectionFailedException.h"
#include "detection/IApplication.h"
#include "parameters/ParameterList.h"
#include "tests/scenarios/ProcessFootprint.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>

// Under AddressSanitizer or valgrind resident memory holds their quarantine of freed blocks
// and their own bookkeeping, and under user-mode emulation the emulator's translated code, so
// only the counters are compared there.
#if defined(__SANITIZE_ADDRESS__) || defined(HWPROBE_USER_EMULATION)
#define HWPROBE_RESIDENT_COMPARABLE false
#elif __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define HWPROBE_RESIDENT_COMPARABLE (RUNNING_ON_VALGRIND == 0)
#else
#define HWPROBE_RESIDENT_COMPARABLE true
#endif

namespace
{

// Framework objects are created anew every RunsPerObject detections, so that loading and
// unloading the modules is soaked as well as running them.
const int RunsPerObject = 10;
const int Detections = 1000;
// The C library's heap keeps freed memory for reuse and fragments; a leak of even a few
// hundred bytes per detection would pass this bound.
const size_t ResidentTolerance = 512 * 1024;

struct Outcomes
{
    int completed = 0;
    int failed = 0;
    int broke = 0;
};

void Detect(int detections, Outcomes& outcomes)
{
    for (int done = 0; done < detections;)
    {
        Detection::IApplication* application = nullptr;
        CreateApplication(&application);
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        for (int run = 0; run < RunsPerObject && done < detections; ++run, ++done)
        {
            try
            {
                application->Run();
                application->Save();
                application->Output();
                application->GetParameterList()->GetCount();
                ++outcomes.completed;
            }
            catch (const Detection::DetectionFailedException&)
            {
                ++outcomes.failed;
            }
            catch (const std::runtime_error&)
            {
                ++outcomes.broke;
            }
        }
        ReleaseApplication(&application);
    }
}

TEST(Soak, AThousandDetectionsLeaveMemoryAndModulesAsTheyWere)
{
    // The first detections fill what the process keeps for good: lazily bound symbols, the
    // runtime's singletons and the pages its allocators keep.
    Outcomes warmUp;
    Detect(2 * RunsPerObject, warmUp);
    const ProcessFootprint before = ProcessFootprint::Now();
    const vek::PageStatistics pagesBefore = vek::GetPageStatistics();

    Outcomes outcomes;
    Detect(Detections, outcomes);

    const ProcessFootprint after = ProcessFootprint::Now();
    const vek::PageStatistics pagesAfter = vek::GetPageStatistics();
    std::cout << "resident memory " << before.residentBytes << " -> " << after.residentBytes
              << " bytes, pages in use " << pagesBefore.pagesInUse << " -> "
              << pagesAfter.pagesInUse << ", modules " << before.modules << " -> " << after.modules
              << "\n";
    EXPECT_EQ(Detections, outcomes.completed + outcomes.failed + outcomes.broke);
    // Four runs in ten complete, three fail and three break (the fixture's turns restart with
    // every load of its module).
    EXPECT_EQ(400, outcomes.completed);
    EXPECT_EQ(300, outcomes.failed);
    EXPECT_EQ(300, outcomes.broke);
    EXPECT_EQ(before.modules, after.modules);
    EXPECT_EQ(pagesBefore.pagesInUse, pagesAfter.pagesInUse);
    EXPECT_EQ(pagesBefore.reservedBytes, pagesAfter.reservedBytes);
    if (HWPROBE_RESIDENT_COMPARABLE)
    {
        EXPECT_LE(after.residentBytes, before.residentBytes + ResidentTolerance)
            << "resident before " << before.residentBytes << ", after " << after.residentBytes;
    }
}

} // namespace

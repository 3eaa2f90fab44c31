#include "common/src/base/BasicString.h"
#include "common/src/base/InstanceManager.h"
#include "common/src/base/memory/DefaultAllocators.h"
#include "tests/base/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

// Unless diagnostics are asked for, starting and tearing down the runtime writes nothing to the
// debugger output. This program must be the runtime's first user.
TEST(SingletonQuiet, StartAndTeardownWriteNothingUnlessAskedTo)
{
    static char unset[] = "HWPROBE_DEBUG_OUTPUT=";
    putenv(unset);
    ReportCapture capture;
    {
        // Strings of both parts of the general allocator start the runtime.
        const vek::BasicString small(100, 's');
        const vek::BasicString large(1000, 'l');
        EXPECT_EQ(1100u, small.size() + large.size());
    }
    vek::InstanceManager::RunTeardowns();
    EXPECT_EQ(nullptr, vek::GetAllocator(vek::AllocatorGeneral));
    EXPECT_TRUE(capture.outputs.empty()) << capture.outputs.front();
    EXPECT_TRUE(capture.boxes.empty());
}

} // namespace

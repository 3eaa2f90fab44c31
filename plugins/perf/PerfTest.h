#pragma once

#include "detection/ITest.h"

namespace Perf
{

// The quick benchmark: processor, memory and every Vulkan device, cached in the registry
// (HKCU\Software\hwprobe\Benchmark) until the hardware changes; HWPROBE_BENCH says whether to
// measure again or to skip it.
class PerfTest : public Detection::ITest
{
public:
    void Run(Detection::IResultDatabase* database) override;
};

} // namespace Perf

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SystemProbe
{

// The processor as CPUID describes it. Family and model fold in the extended fields the way
// Linux reports them in /proc/cpuinfo.
struct X86Identity
{
    std::string vendor;
    std::string brand; // empty when the processor has no brand string
    uint32_t family = 0;
    uint32_t model = 0;
    uint32_t stepping = 0;
};

X86Identity ReadX86Identity();

// Names of the features of x86Features that the processor has and the system has enabled.
std::vector<std::string> ReadX86Features();

} // namespace SystemProbe

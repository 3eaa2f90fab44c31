#pragma once

#include <cstdint>

namespace SystemProbe
{

// Which register of a CPUID leaf holds a feature bit.
enum class CpuidRegister : uint8_t
{
    Eax,
    Ebx,
    Ecx,
    Edx
};

// What the operating system must have enabled (XCR0) before a feature may be used: the
// processor reports AVX registers even where the system does not save them.
enum class SavedState : uint8_t
{
    None,
    Avx,
    Avx512
};

// An x86 instruction-set feature: the name it is reported under, the name of its flag in
// Linux's /proc/cpuinfo, and where CPUID shows it.
struct X86Feature
{
    const char* name;
    const char* linuxFlag;
    uint32_t leaf;
    uint32_t subleaf;
    CpuidRegister reg;
    uint8_t bit;
    SavedState state;
};

// The features the probes report, in the order they are reported.
extern const X86Feature x86Features[];
extern const unsigned int x86FeatureCount;

} // namespace SystemProbe

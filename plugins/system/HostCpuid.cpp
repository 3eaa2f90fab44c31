/*
 * Runs the CPUID instruction through the compiler's cpuid.h, and counts a highest basic leaf of
 * zero as unavailable.
 */
#include "plugins/system/HostCpuid.h"

#include <cpuid.h>

namespace SystemProbe
{

bool HostCpuid::Available() const
{
    return __get_cpuid_max(0, nullptr) != 0;
}

CpuidRegisters HostCpuid::Query(uint32_t leaf, uint32_t subleaf) const
{
    CpuidRegisters r;
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

} // namespace SystemProbe

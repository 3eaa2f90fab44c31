#pragma once

#include "plugins/system/CpuidSource.h"

namespace SystemProbe
{

// The CPUID instruction of the processor this runs on.
class HostCpuid : public CpuidSource
{
public:
    bool Available() const override;
    CpuidRegisters Query(uint32_t leaf, uint32_t subleaf) const override;
};

} // namespace SystemProbe

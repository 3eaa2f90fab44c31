#pragma once

#include <cstdint>
#include <string>

namespace SystemProbe
{

struct CpuidRegisters
{
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// What the CPUID instruction answers: the processor itself, or a table a fixture carries, so
// that the surveys can be tested with the answers of processors this machine does not have.
class CpuidSource
{
public:
    virtual ~CpuidSource() = default;

    // False where there is nothing to ask (no x86 processor, a fixture without answers).
    virtual bool Available() const = 0;

    // The registers exactly as the instruction leaves them.
    virtual CpuidRegisters Query(uint32_t leaf, uint32_t subleaf) const = 0;

    // As Query, but all zero for a leaf beyond the highest of its range (basic, hypervisor,
    // extended): a processor answers those with the data of another leaf.
    CpuidRegisters Leaf(uint32_t leaf, uint32_t subleaf = 0) const;

    // The processor's vendor (leaf 0), "GenuineIntel", "AuthenticAMD"...; empty without CPUID.
    std::string ProcessorVendor() const;

    // The hypervisor's signature (leaf 0x40000000), e.g. "KVMKVMKVM"; empty when the processor
    // does not say it runs under one.
    std::string HypervisorSignature() const;
};

} // namespace SystemProbe

/*
 * Queries CPUID on the processor running the code and decodes its identity and features. Both
 * readers go through Cpuid, whose zeroed result makes an unavailable leaf read as absent features.
 * ReadX86Features also checks XCR0, so that a feature counts only when the system saves its
 * registers.
 */
#include "plugins/system/X86Cpuid.h"

#include "plugins/common/TextFields.h"
#include "plugins/system/X86Features.h"

#include <cpuid.h>
#include <cstring>

namespace SystemProbe
{

namespace
{

// Holds EAX, EBX, ECX and EDX in the order of CpuidRegister, whose values ReadX86Features uses as
// indexes.
struct Registers
{
    uint32_t value[4] = {};
};

// All zero when the leaf is beyond what the processor offers.
Registers Cpuid(uint32_t leaf, uint32_t subleaf)
{
    Registers r;
    __get_cpuid_count(leaf, subleaf, &r.value[0], &r.value[1], &r.value[2], &r.value[3]);
    return r;
}

// XCR0: the register state the system saves on a context switch.
uint64_t EnabledState()
{
    const uint32_t osxsave = 1u << 27;
    // XGETBV raises an invalid-opcode fault unless OSXSAVE is set, so this test must come first.
    // Returning 0 rules out the AVX and AVX-512 features.
    if ((Cpuid(1, 0).value[2] & osxsave) == 0)
    {
        return 0;
    }
    uint32_t low = 0;
    uint32_t high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
}

bool StateEnabled(SavedState state, uint64_t enabled)
{
    const uint64_t sseAndAvx = 0x6;     // XMM and YMM
    const uint64_t avx512 = 0xe0 | 0x6; // and the opmask and ZMM registers
    switch (state)
    {
    case SavedState::Avx:
        // All bits of the mask must be set: 0x2, XMM alone, is not enough for AVX.
        return (enabled & sseAndAvx) == sseAndAvx;
    case SavedState::Avx512:
        return (enabled & avx512) == avx512;
    default:
        return true;
    }
}

} // namespace

X86Identity ReadX86Identity()
{
    X86Identity identity;
    const Registers zero = Cpuid(0, 0);
    // Twelve characters and a terminating zero.
    char vendor[13] = {};
    std::memcpy(vendor, &zero.value[1], 4); // EBX, EDX, ECX spell it
    std::memcpy(vendor + 4, &zero.value[3], 4);
    std::memcpy(vendor + 8, &zero.value[2], 4);
    identity.vendor = vendor;

    const uint32_t signature = Cpuid(1, 0).value[0];
    identity.stepping = signature & 0xf;
    identity.family = (signature >> 8) & 0xf;
    identity.model = (signature >> 4) & 0xf;
    // The extended family counts only when the base is 15, and must be added before the model test
    // below. Signature 0x00a20f12 gives family 15 + 10 = 25, model 0x21 and stepping 2.
    if (identity.family == 0xf)
    {
        identity.family += (signature >> 20) & 0xff;
    }
    if (identity.family >= 6)
    {
        identity.model += ((signature >> 16) & 0xf) << 4;
    }

    // Leaf 0x80000000 tells the highest extended leaf. The brand takes three leaves of 16 bytes
    // each, plus a terminator.
    if (Cpuid(0x80000000, 0).value[0] >= 0x80000004)
    {
        char brand[49] = {};
        for (uint32_t part = 0; part < 3; ++part)
        {
            const Registers r = Cpuid(0x80000002 + part, 0);
            std::memcpy(brand + part * 16, r.value, 16);
        }
        identity.brand = std::string(Probes::Trim(brand));
    }
    return identity;
}

std::vector<std::string> ReadX86Features()
{
    const uint64_t enabled = EnabledState();
    std::vector<std::string> names;
    for (unsigned int i = 0; i < x86FeatureCount; ++i)
    {
        const X86Feature& feature = x86Features[i];
        const Registers r = Cpuid(feature.leaf, feature.subleaf);
        const bool present = (r.value[static_cast<int>(feature.reg)] >> feature.bit) & 1;
        if (present && StateEnabled(feature.state, enabled))
        {
            names.push_back(feature.name);
        }
    }
    return names;
}

} // namespace SystemProbe

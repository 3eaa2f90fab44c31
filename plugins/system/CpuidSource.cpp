#include "plugins/system/CpuidSource.h"

#include <cstring>

namespace SystemProbe
{

namespace
{

// Twelve characters from three registers, without the padding some vendors use.
std::string Text(uint32_t first, uint32_t second, uint32_t third)
{
    char text[13] = {};
    std::memcpy(text, &first, 4);
    std::memcpy(text + 4, &second, 4);
    std::memcpy(text + 8, &third, 4);
    std::string result(text);
    const size_t end = result.find_last_not_of(' ');
    const size_t start = result.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : result.substr(start, end - start + 1);
}

} // namespace

CpuidRegisters CpuidSource::Leaf(uint32_t leaf, uint32_t subleaf) const
{
    if (!Available())
    {
        return CpuidRegisters();
    }
    const uint32_t range = leaf & 0xffff0000u;
    if (leaf > Query(range, 0).eax)
    {
        return CpuidRegisters();
    }
    return Query(leaf, subleaf);
}

std::string CpuidSource::ProcessorVendor() const
{
    const CpuidRegisters zero = Leaf(0);
    return Text(zero.ebx, zero.edx, zero.ecx);
}

std::string CpuidSource::HypervisorSignature() const
{
    const uint32_t hypervisorPresent = 1u << 31;
    if ((Leaf(1).ecx & hypervisorPresent) == 0)
    {
        return std::string();
    }
    // The range's own leaf names the vendor; it is there whatever its highest leaf.
    const CpuidRegisters base = Query(0x40000000, 0);
    return Text(base.ebx, base.ecx, base.edx);
}

} // namespace SystemProbe

#pragma once

#include "plugins/system/CpuidSource.h"

#include <map>
#include <string_view>
#include <utility>

namespace SystemProbe
{

// CPUID answers written down as text, one leaf a line in hexadecimal:
// "leaf subleaf eax ebx ecx edx"; "#" starts a comment. Leaves the table does not hold
// answer zero, as reserved leaves do.
class CpuidTable : public CpuidSource
{
public:
    // Throws std::invalid_argument naming the line that is not six hexadecimal numbers.
    explicit CpuidTable(std::string_view text);

    bool Available() const override;
    CpuidRegisters Query(uint32_t leaf, uint32_t subleaf) const override;

private:
    std::map<std::pair<uint32_t, uint32_t>, CpuidRegisters> answers;
};

} // namespace SystemProbe

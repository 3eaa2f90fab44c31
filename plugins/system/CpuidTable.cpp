/*
 * Parses a text of CPUID answers once, in the constructor, into a map keyed by leaf and subleaf,
 * and serves each query from that map. The inherited Leaf first asks for subleaf 0 of the range's
 * first leaf, so a table must hold that line before Leaf shows its higher leaves.
 */
#include "plugins/system/CpuidTable.h"

#include "plugins/common/TextFields.h"

#include <stdexcept>
#include <string>

namespace SystemProbe
{

CpuidTable::CpuidTable(std::string_view text)
{
    size_t number = 0;
    for (std::string_view line : Probes::Lines(text))
    {
        // Counted before blank and comment lines are skipped, so the exception's number matches
        // the text.
        ++number;
        line = Probes::Trim(line.substr(0, line.find('#')));
        if (line.empty())
        {
            continue;
        }
        const std::vector<std::string> words = Probes::Words(line);
        uint32_t values[6] = {};
        bool valid = words.size() == 6;
        for (size_t i = 0; valid && i < 6; ++i)
        {
            const auto value = Probes::ParseNumber("0x" + words[i]);
            valid = value && *value <= 0xffffffffu;
            values[i] = valid ? static_cast<uint32_t>(*value) : 0;
        }
        if (!valid)
        {
            throw std::invalid_argument("line " + std::to_string(number) +
                                        " of the CPUID table is not six hexadecimal numbers");
        }
        // A repeated leaf and subleaf replaces the earlier line.
        answers[{values[0], values[1]}] = {values[2], values[3], values[4], values[5]};
    }
}

bool CpuidTable::Available() const
{
    return !answers.empty();
}

CpuidRegisters CpuidTable::Query(uint32_t leaf, uint32_t subleaf) const
{
    const auto found = answers.find({leaf, subleaf});
    return found == answers.end() ? CpuidRegisters() : found->second;
}

} // namespace SystemProbe

// Enum entry texts from arbitrary input: the ";"-ended pieces of a text, the same pieces as
// entry and value vectors, and the strings of a flat list. Every entry, every value and every
// selected index (inside the entries or not) reads back as promised.

#include "fuzz/FuzzCheck.h"
#include "parameters/EnumParameter.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

bool Same(const vek::BasicString& text, const std::string& expected)
{
    return text.size() == expected.size() &&
           std::memcmp(text.data(), expected.data(), text.size()) == 0;
}

// The entries read back one by one, past the end, through a copy and as the selection.
void CheckEntries(EnumParameter& parameter, const std::vector<std::string>& expected)
{
    const unsigned count = static_cast<unsigned>(expected.size());
    FUZZ_CHECK(parameter.GetEntryCount() == count);
    vek::BasicString out("stale");
    for (unsigned i = 0; i < count; ++i)
    {
        FUZZ_CHECK(Same(parameter.GetEntry(out, i), expected[i]));
    }
    FUZZ_CHECK(parameter.GetEntry(out, count).empty());
    DoubleZeroString copy;
    copy.Add("stale");
    FUZZ_CHECK(parameter.GetEntries(copy).GetCount() == count);
    for (unsigned i = 0; i < count; ++i)
    {
        FUZZ_CHECK(std::strcmp(copy.Get(i), expected[i].c_str()) == 0);
    }
    int* selected = static_cast<int*>(parameter.GetValuePointer());
    for (int index :
         {-1, 0, static_cast<int>(count) - 1, static_cast<int>(count), INT_MAX, INT_MIN})
    {
        *selected = index;
        vek::BasicString text("stale");
        parameter.ToString(text);
        const bool inside = index >= 0 && static_cast<unsigned>(index) < count;
        FUZZ_CHECK(inside ? Same(text, expected[static_cast<size_t>(index)]) : text.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    int selected = 0;

    // Pieces ended by ";"; each entry is a C string, so it ends at its first NUL.
    std::vector<std::string> pieces;
    for (size_t at = 0, end = input.find(';'); end != std::string::npos;
         at = end + 1, end = input.find(';', at))
    {
        pieces.emplace_back(input.substr(at, end - at).c_str());
    }
    EnumParameter fromText(vek::BasicString(input.data(), input.size()), &selected, false);
    CheckEntries(fromText, pieces);
    FUZZ_CHECK(!fromText.HasValues());

    // The same pieces as entries, with values for the first half of them only.
    vek::Vector<vek::BasicString> entries;
    vek::Vector<vek::BasicString> values;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        entries.push_back(vek::BasicString(pieces[i].c_str()));
        if (i < pieces.size() / 2)
        {
            values.push_back(vek::BasicString(pieces[pieces.size() - 1 - i].c_str()));
        }
    }
    EnumParameter paired(entries, values, &selected, false);
    CheckEntries(paired, pieces);
    FUZZ_CHECK(paired.HasValues() == !pieces.empty());
    for (size_t i = 0; i <= pieces.size(); ++i)
    {
        const bool hasValue = i < pieces.size() / 2;
        FUZZ_CHECK(Same(paired.GetEntryValue(static_cast<unsigned>(i)),
                        hasValue ? pieces[pieces.size() - 1 - i] : std::string()));
    }

    // The strings of a flat list up to its first empty one.
    std::string flat = input;
    flat.append(2, '\0');
    DoubleZeroString list;
    list.AddDoubleZero(flat.data());
    std::vector<std::string> strings;
    for (unsigned i = 0; i < list.GetCount(); ++i)
    {
        strings.emplace_back(list.Get(i));
    }
    EnumParameter fromList(&list, &selected, false);
    CheckEntries(fromList, strings);
    return 0;
}

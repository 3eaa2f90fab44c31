// The command's texts of a registry tree over arbitrary trees, as another program may have
// filled the registry: any names (but a key name's backslash, which separates keys, and the zero
// that ends every name), any type codes and bytes. The listing of config show must give every
// key and value one line of its own. The .reg file may refuse the tree only when a name holds a
// line break, and then says which; otherwise reading the file back, as REGEDIT4 is read line by
// line, must give the same keys with the same values.

#include "fuzz/FuzzCheck.h"
#include "tools/hwprobe/RegFile.h"
#include "tools/hwprobe/RegistryListing.h"
#include "tools/hwprobe/RegistryTree.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A key as a .reg file holds it: its full name and its values in order.
struct Section
{
    std::string name;
    // Kept in file order, since the final comparison goes by position and not by name.
    std::vector<RegistryValue> values;
};

// The four-iterator form of std::equal also compares the lengths, so a lost or added value fails
// as much as a changed one.
bool SameValues(const std::vector<RegistryValue>& a, const std::vector<RegistryValue>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RegistryValue& x, const RegistryValue& y)
                      { return x.name == y.name && x.type == y.type && x.data == y.data; });
}

// Up to 12 input bytes as a name. Zeros are erased from every name, backslashes only from a key's,
// where one would split the key in two. A key left empty becomes "k", while a value may keep the
// empty name, which is the default value's.
std::string Name(FuzzedDataProvider& input, bool key)
{
    std::string name = input.ConsumeRandomLengthString(12);
    name.erase(std::remove_if(name.begin(), name.end(),
                              [key](char c) { return c == '\0' || (key && c == '\\'); }),
               name.end());
    return key && name.empty() ? std::string("k") : name;
}

// The root is filled at depth 0 and keys at depth 4 get no subkeys, so a path adds at most four
// names to the root's. Once the input runs out, the counts come back as 0 and the recursion ends
// early.
void Fill(FuzzedDataProvider& input, RegistryTree& tree, int depth)
{
    const int values = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < values; ++i)
    {
        RegistryValue value;
        value.name = Name(input, false);
        // Half of the choices stay within 0 to 11, so that the types with a text form of their own
        // come up often; the rest take any 32-bit code.
        value.type = input.ConsumeBool() ? input.ConsumeIntegralInRange<uint32_t>(0, 11)
                                         : input.ConsumeIntegral<uint32_t>();
        const std::string bytes = input.ConsumeRandomLengthString(16);
        value.data.assign(bytes.begin(), bytes.end());
        tree.values.push_back(std::move(value));
    }
    const int subkeys = depth < 4 ? input.ConsumeIntegralInRange(0, 3) : 0;
    for (int i = 0; i < subkeys; ++i)
    {
        tree.subkeys.emplace_back();
        tree.subkeys.back().name = Name(input, true);
        Fill(input, tree.subkeys.back(), depth + 1);
    }
}

// A key goes before its subkeys, and each subtree is finished before the next one starts.
// RegFileText must write its sections in this same order to pass the comparison by index.
void Flatten(const RegistryTree& tree, const std::string& name, std::vector<Section>& sections)
{
    sections.push_back(Section{name, tree.values});
    for (const RegistryTree& subkey : tree.subkeys)
    {
        Flatten(subkey, name + "\\" + subkey.name, sections);
    }
}

// Only names count: a line break in a value's data is no ground for refusal, so the writer has to
// encode it.
bool HasLineBreak(const std::vector<Section>& sections)
{
    const auto breaks = [](const std::string& name)
    { return name.find_first_of("\r\n") != std::string::npos; };
    for (const Section& section : sections)
    {
        if (breaks(section.name) ||
            std::any_of(section.values.begin(), section.values.end(),
                        [&](const RegistryValue& value) { return breaks(value.name); }))
        {
            return true;
        }
    }
    return false;
}

// A quoted text at `at` of `line`, with its \" and \\ escapes undone; `at` moves past it.
std::string Unquoted(const std::string& line, size_t& at)
{
    FUZZ_CHECK(at < line.size() && line[at] == '"');
    std::string text;
    for (++at; at < line.size() && line[at] != '"'; ++at)
    {
        if (line[at] == '\\')
        {
            // Steps onto the escaped character, which is then added as it is; an escaped quote
            // therefore does not end the loop.
            ++at;
            FUZZ_CHECK(at < line.size() && (line[at] == '"' || line[at] == '\\'));
        }
        text += line[at];
    }
    // The loop also stops at the end of the line, which would mean that the closing quote is
    // missing.
    FUZZ_CHECK(at < line.size());
    ++at;
    return text;
}

// Reads two digits and a comma per step: "0a,ff" gives 10 at position 0 and 255 at position 3,
// where the text ends without a comma. Empty text gives no bytes.
std::vector<unsigned char> HexBytes(const std::string& text)
{
    std::vector<unsigned char> bytes;
    for (size_t at = 0; at < text.size(); at += 3)
    {
        FUZZ_CHECK(at + 2 <= text.size() && (at + 2 == text.size() || text[at + 2] == ','));
        bytes.push_back(
            static_cast<unsigned char>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16)));
    }
    return bytes;
}

// `line` must not be empty; Parsed skips empty lines before it calls this.
RegistryValue ParsedValue(const std::string& line)
{
    RegistryValue value;
    size_t at = 0;
    if (line[0] == '@')
    {
        at = 1;
    }
    else
    {
        value.name = Unquoted(line, at);
        // The default value has to be written as @, never as "".
        FUZZ_CHECK(!value.name.empty());
    }
    FUZZ_CHECK(at < line.size() && line[at] == '=');
    const std::string data = line.substr(at + 1);
    if (!data.empty() && data[0] == '"')
    {
        size_t end = 0;
        const std::string text = Unquoted(data, end);
        FUZZ_CHECK(end == data.size());
        value.type = 1;
        value.data.assign(text.begin(), text.end());
        // The quoted form leaves out the final zero: "ab" stands for the bytes 61 62 00. A type 1
        // value stored without that zero must be written in a hex form, or the comparison fails.
        value.data.push_back(0);
    }
    else if (data.compare(0, 6, "dword:") == 0)
    {
        // Six characters of prefix and exactly eight hex digits.
        FUZZ_CHECK(data.size() == 14);
        const unsigned long number = std::strtoul(data.c_str() + 6, nullptr, 16);
        value.type = 4;
        for (int i = 0; i < 4; ++i)
        {
            // Lowest byte first: dword:00000102 gives 02 01 00 00.
            value.data.push_back(static_cast<unsigned char>(number >> (8 * i)));
        }
    }
    else if (data.compare(0, 4, "hex:") == 0)
    {
        value.type = 3;
        value.data = HexBytes(data.substr(4));
    }
    else
    {
        FUZZ_CHECK(data.compare(0, 4, "hex(") == 0);
        const size_t close = data.find("):");
        FUZZ_CHECK(close != std::string::npos);
        // The type code is hexadecimal as well, and strtoul stops at the parenthesis: hex(b): is
        // type 11.
        value.type = static_cast<uint32_t>(std::strtoul(data.c_str() + 4, nullptr, 16));
        value.data = HexBytes(data.substr(close + 2));
    }
    return value;
}

// The sections of a .reg file, read line by line.
std::vector<Section> Parsed(const std::string& text)
{
    std::vector<Section> sections;
    size_t at = 0;
    bool first = true;
    while (at < text.size())
    {
        const size_t end = text.find('\n', at);
        // The last line needs its line feed too.
        FUZZ_CHECK(end != std::string::npos);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (first)
        {
            FUZZ_CHECK(line == "REGEDIT4");
            first = false;
        }
        else if (line.empty())
        {
            continue;
        }
        else if (line[0] == '[')
        {
            FUZZ_CHECK(line.back() == ']');
            // Only the outer brackets are taken off, so a key name may itself hold brackets.
            sections.push_back(Section{line.substr(1, line.size() - 2), {}});
        }
        else
        {
            FUZZ_CHECK(!sections.empty());
            sections.back().values.push_back(ParsedValue(line));
        }
    }
    return sections;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    RegistryTree tree;
    tree.name = "HKEY_CURRENT_USER\\Software\\" + Name(input, true);
    Fill(input, tree, 0);
    std::vector<Section> sections;
    Flatten(tree, tree.name, sections);

    size_t lines = 0;
    for (const Section& section : sections)
    {
        // Two lines for each key besides one per value: a key with three values takes five.
        lines += 2 + section.values.size();
    }
    const std::string listed = ListRegistryTree(tree);
    FUZZ_CHECK(static_cast<size_t>(std::count(listed.begin(), listed.end(), '\n')) == lines);
    FUZZ_CHECK(listed.find('\r') == std::string::npos);

    std::string written;
    try
    {
        written = RegFileText(tree);
    }
    catch (const RegFileRefusal& refusal)
    {
        // Together with the check after the catch, this makes refusal and line breaks go hand in
        // hand: neither may occur without the other.
        FUZZ_CHECK(HasLineBreak(sections));
        const std::string message = refusal.what();
        FUZZ_CHECK(message.find_first_of("\r\n") == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(!HasLineBreak(sections));
    const std::vector<Section> read = Parsed(written);
    FUZZ_CHECK(read.size() == sections.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        FUZZ_CHECK(read[i].name == sections[i].name);
        FUZZ_CHECK(SameValues(read[i].values, sections[i].values));
    }
    return 0;
}

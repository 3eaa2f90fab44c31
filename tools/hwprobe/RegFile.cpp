/*
 * Turns a registry tree into REGEDIT4 text held in one string. RegFileText writes the header line
 * and hands AppendKey and AppendValue to the tree, which calls them as it appends its lines;
 * AppendValue writes the name and leaves the data to AppendData. A name that would break its line
 * is refused by an exception, so the caller then gets no text rather than a partial one.
 */
#include "tools/hwprobe/RegFile.h"

#include "tools/hwprobe/ShownText.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Inside quotes, only the quote and the backslash are escaped.
void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

// True when the quoted form loses nothing: the terminating zero is left out of the quotes and a
// reader puts it back. The test for empty data has to come first, because back() and end() - 1
// need at least one byte.
bool QuotableText(const RegistryValue& value)
{
    const std::vector<unsigned char>& data = value.data;
    return value.type == REG_SZ && !data.empty() && data.back() == 0 &&
           std::none_of(data.begin(), data.end() - 1,
                        [](unsigned char c) { return c == 0 || c == '\n' || c == '\r'; });
}

void AppendData(std::string& out, const RegistryValue& value)
{
    const std::vector<unsigned char>& data = value.data;
    char text[32];
    if (QuotableText(value))
    {
        AppendQuoted(out, std::string(data.begin(), data.end() - 1));
        return;
    }
    if (value.type == REG_DWORD && data.size() == 4)
    {
        uint32_t number = 0;
        // The lowest byte is stored first, so the loop runs from the last byte down: 2a 00 00 00
        // becomes dword:0000002a.
        for (size_t i = data.size(); i-- > 0;)
        {
            number = number << 8 | data[i];
        }
        std::snprintf(text, sizeof text, "dword:%08lx", static_cast<unsigned long>(number));
        out += text;
        return;
    }
    if (value.type == REG_BINARY)
    {
        out += "hex:";
    }
    else
    {
        // Besides the other types, this takes what the short forms above could not hold: a REG_SZ
        // without its terminating zero becomes hex(1):, a REG_DWORD of three bytes hex(4):.
        std::snprintf(text, sizeof text, "hex(%x):", static_cast<unsigned>(value.type));
        out += text;
    }
    for (size_t i = 0; i < data.size(); ++i)
    {
        std::snprintf(text, sizeof text, i == 0 ? "%02x" : ",%02x", data[i]);
        out += text;
    }
}

bool BreaksLine(const std::string& name)
{
    return name.find_first_of("\r\n") != std::string::npos;
}

void AppendKey(std::string& out, const std::string& fullName)
{
    if (BreaksLine(fullName))
    {
        throw RegFileRefusal("the key " + Shown(fullName) +
                             " cannot be written to a REGEDIT4 file: its name holds a line "
                             "break; rename the key, or read it with hwprobe config show");
    }
    out += '[' + fullName + ']';
}

void AppendValue(std::string& out, const std::string& keyName, const RegistryValue& value)
{
    // Only the name can break the line: data with a line break is not quotable and goes out as hex
    // bytes.
    if (BreaksLine(value.name))
    {
        throw RegFileRefusal("the value " + Shown(value.name) + " of the key " + Shown(keyName) +
                             " cannot be written to a REGEDIT4 file: its name holds a line "
                             "break; rename the value, or read it with hwprobe config show");
    }
    if (value.name.empty())
    {
        out += '@';
    }
    else
    {
        AppendQuoted(out, value.name);
    }
    out += '=';
    AppendData(out, value);
}

} // namespace

std::string RegFileText(const RegistryTree& tree)
{
    std::string out = "REGEDIT4\n\n";
    tree.AppendLines(out, AppendKey, AppendValue);
    return out;
}

/*
 * Turns a registry tree that has already been read into text for a person. ListRegistryTree hands
 * AppendKey and AppendValue to RegistryTree::AppendLines, which walks the tree, calls them for
 * each key and value and adds the line ends, so neither writes one. Names and texts go through
 * AppendEscaped, which keeps a line feed in them from starting a new line; numbers and raw bytes
 * are formatted in AppendData.
 */
#include "tools/hwprobe/RegistryListing.h"

#include <cstdio>
#include <cstring>

namespace
{

std::string TypeName(uint32_t type)
{
    // The type code is the index, so the names must stay in the order of the codes: 4 gives
    // REG_DWORD. REG_QWORD is handled apart because its code, 11, does not follow on.
    const char* const names[] = {"REG_NONE",   "REG_SZ",      "REG_EXPAND_SZ",
                                 "REG_BINARY", "REG_DWORD",   "REG_DWORD_BIG_ENDIAN",
                                 "REG_LINK",   "REG_MULTI_SZ"};
    if (type < sizeof names / sizeof names[0])
    {
        return names[type];
    }
    if (type == REG_QWORD)
    {
        return "REG_QWORD";
    }
    char text[32];
    std::snprintf(text, sizeof text, "type 0x%x", static_cast<unsigned>(type));
    return text;
}

// C escapes for the control characters; inside quotes the quote and the backslash too.
void AppendEscaped(std::string& out, const unsigned char* text, size_t length, bool quoted)
{
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = text[i];
        // Unquoted text keeps its backslashes single, so key paths stay readable. Bytes from 0x80
        // up match no case and are copied as they are.
        const char* escape = quoted && c == '"'    ? "\\\""
                             : quoted && c == '\\' ? "\\\\"
                             : c == '\n'           ? "\\n"
                             : c == '\r'           ? "\\r"
                             : c == '\t'           ? "\\t"
                             : c == '\0'           ? "\\0"
                                                   : nullptr;
        if (escape != nullptr)
        {
            out += escape;
        }
        else if (c < 0x20 || c == 0x7f)
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
}

void AppendQuoted(std::string& out, const unsigned char* text, size_t length)
{
    out += '"';
    AppendEscaped(out, text, length, true);
    out += '"';
}

// A name stands unquoted: only its control characters are escaped, so that it cannot break
// its line.
void AppendName(std::string& out, const std::string& name)
{
    AppendEscaped(out, reinterpret_cast<const unsigned char*>(name.data()), name.size(), false);
}

// The length of `data` without up to `zeros` zero bytes at its end.
size_t WithoutFinalZeros(const std::vector<unsigned char>& data, size_t zeros)
{
    size_t length = data.size();
    while (zeros-- > 0 && length > 0 && data[length - 1] == 0)
    {
        --length;
    }
    return length;
}

void AppendData(std::string& out, const RegistryValue& value)
{
    const std::vector<unsigned char>& data = value.data;
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ)
    {
        // Only one final zero counts as the terminator; a further one is shown: the bytes 61 00 00
        // print as "a\0".
        out += ' ';
        AppendQuoted(out, data.data(), WithoutFinalZeros(data, 1));
        return;
    }
    if (value.type == REG_MULTI_SZ)
    {
        // The texts between the zeros; none when no byte is left.
        const size_t length = WithoutFinalZeros(data, 2);
        // Once entered, the loop ends only at the break, when no zero is left. The bytes a, 0, 0,
        // b, 0, 0 lose their last two zeros and print as "a" "" "b", so an empty text in the
        // middle is kept.
        for (size_t start = 0; length > 0;)
        {
            const void* zero = std::memchr(data.data() + start, 0, length - start);
            const size_t end =
                zero != nullptr ? static_cast<const unsigned char*>(zero) - data.data() : length;
            out += ' ';
            AppendQuoted(out, data.data() + start, end - start);
            if (zero == nullptr)
            {
                break;
            }
            start = end + 1;
        }
        return;
    }
    // A number whose data does not have the size of its type falls through to the hexadecimal
    // bytes.
    if ((value.type == REG_DWORD && data.size() == 4) ||
        (value.type == REG_QWORD && data.size() == 8))
    {
        unsigned long long number = 0;
        // The lowest byte is stored first, so the number is built from the last one: 10 01 00 00
        // (hexadecimal) gives 0x110, printed as 272.
        for (size_t i = data.size(); i-- > 0;)
        {
            number = number << 8 | data[i];
        }
        out += ' ' + std::to_string(number);
        return;
    }
    for (unsigned char byte : data)
    {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", byte);
        out += hex;
    }
}

void AppendKey(std::string& out, const std::string& fullName)
{
    AppendName(out, fullName);
}

void AppendValue(std::string& out, const std::string&, const RegistryValue& value)
{
    out += "    ";
    AppendName(out, value.name.empty() ? std::string("(default)") : value.name);
    out += " = " + TypeName(value.type);
    AppendData(out, value);
}

} // namespace

std::string ListRegistryTree(const RegistryTree& tree)
{
    std::string out;
    tree.AppendLines(out, AppendKey, AppendValue);
    return out;
}

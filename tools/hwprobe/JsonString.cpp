/*
 * Copies text into a quoted JSON string one UTF-8 sequence at a time. Utf8SequenceLength judges
 * the bytes ahead: longer sequences are copied whole, single ASCII bytes are copied or escaped,
 * and a byte that starts no valid sequence is escaped alone. The length rules throughout, so a
 * zero byte is escaped and does not end the text.
 */
#include "tools/hwprobe/JsonString.h"

namespace
{

// The length of the well-formed UTF-8 sequence at the start of s[0 .. length), or 0 when it
// is not one: no overlong forms, no surrogates, nothing above U+10FFFF.
size_t Utf8SequenceLength(const unsigned char* s, size_t length)
{
    // Needs at least one byte; the caller's loop condition sees to that.
    const unsigned char lead = s[0];
    if (lead < 0x80)
    {
        return 1;
    }
    size_t size = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        size = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        size = 3;
        // Only the second byte's range depends on the lead. After E0 a byte below A0 would be
        // overlong; after ED one above 9F would be a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        size = 4;
        // After F0 a byte below 90 would be overlong; after F4 one above 8F would pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // The length is tested before s[1] is read, so a sequence cut off at the end is not read past
    // it.
    if (size == 0 || length < size || s[1] < low || s[1] > high)
    {
        return 0;
    }
    for (size_t i = 2; i < size; ++i)
    {
        if (s[i] < 0x80 || s[i] > 0xBF)
        {
            return 0;
        }
    }
    return size;
}

void AppendByteEscape(std::string& out, unsigned char byte)
{
    const char* const hex = "0123456789abcdef";
    out += "\\u00";
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
}

} // namespace

void AppendJsonString(std::string& out, const char* text, size_t length)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    out += '"';
    for (size_t at = 0; at < length;)
    {
        const unsigned char byte = bytes[at];
        const size_t sequence = Utf8SequenceLength(bytes + at, length - at);
        if (sequence > 1)
        {
            out.append(text + at, sequence);
            at += sequence;
            continue;
        }
        ++at;
        switch (byte)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || sequence == 0)
            {
                AppendByteEscape(out, byte);
            }
            else
            {
                out += static_cast<char>(byte);
            }
        }
    }
    out += '"';
}

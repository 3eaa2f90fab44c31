/*
 * Replaces control characters, DEL included, with visible escapes byte by byte; bytes from 0x80
 * up, and so UTF-8 text, pass unchanged.
 */
#include "tools/hwprobe/ShownText.h"

#include <cstdio>

void AppendShown(std::string& out, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t')
        {
            out += "\\t";
        }
        else if (c == '\n')
        {
            out += "\\n";
        }
        else if (c < 0x20 || c == 0x7F)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
            out += escaped;
        }
        else
        {
            out += text[i];
        }
    }
}

std::string Shown(const std::string& text)
{
    std::string shown;
    AppendShown(shown, text.data(), text.size());
    return shown;
}

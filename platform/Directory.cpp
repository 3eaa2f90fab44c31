/*
 * Compares byte ranges instead of calling tolower, so the C locale has no influence.
 */
#include "platform/Directory.h"

namespace platform
{

std::string ToLowerAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace platform

/*
 * Fills the exception's fixed buffer by hand, cutting the text after 4095 characters so that the
 * terminator always fits.
 */
#include "common/src/base/memory/Exception.h"

namespace vek
{

Exception::Exception(const char* text)
{
    unsigned int length = 0;
    if (text != nullptr)
    {
        while (length < MessageCapacity - 1 && text[length] != '\0')
        {
            message[length] = text[length];
            ++length;
        }
    }
    message[length] = '\0';
}

} // namespace vek

/*
 * Builds the message by putting the library's path on its own line after a fixed text.
 */
#include "detection/DLLLoadFailedException.h"

namespace Detection
{

DLLLoadFailedException::DLLLoadFailedException(const vek::BasicString& library)
    : Exception(vek::BasicString(
                    "The application exited because it failed to load the following library:\r\n") +
                library)
{
}

} // namespace Detection

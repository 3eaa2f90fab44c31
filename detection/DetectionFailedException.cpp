/*
 * Copies the text into the exception, with null becoming an empty message.
 */
#include "detection/DetectionFailedException.h"

namespace Detection
{

DetectionFailedException::DetectionFailedException(const char* text)
    : Exception(vek::BasicString(text != nullptr ? text : ""))
{
}

} // namespace Detection

/*
 * Appends the key that was looked up to a fixed text.
 */
#include "detection/ResultNotFoundException.h"

namespace Detection
{

ResultNotFoundException::ResultNotFoundException(const vek::BasicString& key)
{
    message = "Result not found : ";
    message += key;
}

} // namespace Detection

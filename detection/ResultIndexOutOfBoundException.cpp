#include "detection/ResultIndexOutOfBoundException.h"

#include "common/src/base/FormatString.h"

namespace Detection
{

ResultIndexOutOfBoundException::ResultIndexOutOfBoundException(unsigned long index)
{
    // The index is shown as a signed 32-bit number on every target.
    message =
        vek::FormatString("Index out of bound: %d", static_cast<int>(static_cast<uint32_t>(index)));
}

} // namespace Detection

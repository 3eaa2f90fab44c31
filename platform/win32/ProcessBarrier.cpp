#include "platform/ProcessBarrier.h"

namespace platform
{

// FlushProcessWriteBuffers would serve, but under Wine, where the Windows build is tested, it
// is not certain to interrupt the other threads; the owners of OwnerLocks take a full barrier
// themselves instead.
bool EnableProcessBarrier()
{
    return false;
}

void ProcessBarrier() {}

} // namespace platform

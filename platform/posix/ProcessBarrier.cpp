#include "platform/ProcessBarrier.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform
{

bool EnableProcessBarrier()
{
    // The expedited barrier interrupts only the processors running this process's threads; the
    // kernel wants the process registered first. A kernel or sandbox without it says so here.
    static const bool enabled =
        syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return enabled;
}

void ProcessBarrier()
{
    syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
}

} // namespace platform

#include "platform/ProcessorTurns.h"

#include <pthread.h>
#include <sched.h>

namespace platform
{

ProcessorTurns::ProcessorTurns()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(pthread_self(), sizeof(set), &set) != 0)
    {
        return;
    }
    for (unsigned processor = 0; processor < CPU_SETSIZE; ++processor)
    {
        if (CPU_ISSET(processor, &set))
        {
            processors.push_back(processor);
        }
    }
}

bool ProcessorTurns::Allow(const unsigned* allowed, size_t count)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (size_t i = 0; i < count; ++i)
    {
        CPU_SET(allowed[i], &set);
    }
    return pthread_setaffinity_np(pthread_self(), sizeof(set), &set) == 0;
}

} // namespace platform

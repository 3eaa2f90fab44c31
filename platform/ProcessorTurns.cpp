#include "platform/ProcessorTurns.h"

namespace platform
{

ProcessorTurns::~ProcessorTurns()
{
    if (moved)
    {
        Allow(processors.data(), processors.size());
    }
}

void ProcessorTurns::Next()
{
    if (processors.size() < 2)
    {
        return;
    }
    const unsigned processor = processors[turn++ % processors.size()];
    moved = Allow(&processor, 1) || moved;
}

} // namespace platform

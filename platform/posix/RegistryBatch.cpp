/*
 * Begins a registry batch on construction and ends it once, by Commit or else uncommitted on
 * destruction.
 */
#include "platform/RegistryBatch.h"

#include "platform/posix/RegistryBatching.h"

namespace platform
{

RegistryBatch::RegistryBatch()
{
    BeginRegistryBatch();
}

RegistryBatch::~RegistryBatch()
{
    if (!ended)
    {
        EndRegistryBatch(false);
    }
}

long RegistryBatch::Commit()
{
    // A repeated call returns the first result.
    if (!ended)
    {
        ended = true;
        result = EndRegistryBatch(true);
    }
    return result;
}

} // namespace platform

#include "platform/RegistryBatch.h"

namespace platform
{

// Each call inside the batch has taken effect already.
RegistryBatch::RegistryBatch() = default;

RegistryBatch::~RegistryBatch() = default;

long RegistryBatch::Commit()
{
    ended = true;
    return result;
}

} // namespace platform

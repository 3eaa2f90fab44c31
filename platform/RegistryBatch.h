#pragma once

#include "platform/Export.h"

namespace platform
{

// A scope in which this thread's registry calls make one change. On our hive they are one
// transaction: a crash, a full disk or a failed call leaves either all of them or none, and
// other threads' registry calls wait until the batch ends. The Windows registry has no
// transaction of ours: there each call takes effect at once, as without a batch. Batches nest;
// only the outermost commits, and an inner one that ends without Commit loses the whole batch.
class HWPROBE_API RegistryBatch
{
public:
    RegistryBatch();
    // Rolls back what was done since the start, unless Commit ran.
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Ends the batch: ERROR_SUCCESS when its changes stand (in an inner batch: when nothing has
    // failed so far), else the Windows error code of why they were rolled back. The reason,
    // naming the hive's file, is then what GetRegistryHiveError says. Later calls return the
    // same.
    long Commit();

private:
    bool ended = false;
    long result = 0;
};

} // namespace platform

#pragma once

namespace platform
{

// The batch of registry calls behind RegistryBatch, kept with the rest of the hive's state. The
// outermost begin opens the hive for writing and begins its transaction; the thread holds the
// registry's lock from the begin to the matching end.
void BeginRegistryBatch();

// Ends the innermost batch. For the outermost, commits when `commit` and nothing failed, else
// rolls back; returns ERROR_SUCCESS or why the batch was lost (ERROR_CANCELLED when a batch in
// it ended without committing).
long EndRegistryBatch(bool commit);

} // namespace platform

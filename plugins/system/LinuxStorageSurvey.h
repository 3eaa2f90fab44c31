#pragma once

#include "plugins/common/SourceTree.h"
#include "plugins/system/HostFacts.h"
#include "results/IResultDatabase.h"

namespace SystemProbe
{

// Writes the storage keys of each folder: its file system's size and free space, and whether
// the block device under it is solid-state (its disk's queue/rotational in sysfs; a partition's
// disk is the one whose folder holds it). File systems on no block device (tmpfs, overlays)
// leave that out.
void SurveyLinuxStorage(const Probes::SourceTree& tree, const HostFacts& facts,
                        Detection::IResultDatabase* db);

} // namespace SystemProbe

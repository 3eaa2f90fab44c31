#pragma once

#include "plugins/common/SourceTree.h"
#include "results/IResultDatabase.h"

namespace Display
{

// Writes the display keys from Linux's files below the tree: the PCI display controllers of
// /sys/bus/pci, the DRM connectors of /sys/class/drm, and the names of pci.ids when present.
void SurveyLinuxDisplay(const Probes::SourceTree& tree, Detection::IResultDatabase* db);

} // namespace Display

/*
 * Anchors the abstract class: its destructor is the one virtual defined out of line.
 */
#include "parameters/RegConfigSource.h"

namespace Detection
{

RegConfigSource::~RegConfigSource() = default;

} // namespace Detection

/*
 * Gives CheckLength an empty body, so an archive without a limit of its own leaves
 * Parameter::RoomFor with just its max_size test.
 */
#include "parameters/Archive.h"

void Archive::CheckLength(unsigned long) {}

#include "platform/Export.h"

// Stands in for an adapter survey built without its Run export.
HWPROBE_C_EXPORT int Survey()
{
    return 0;
}

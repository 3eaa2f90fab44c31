#pragma once

#include "platform/Direct3D9.h"

namespace AdapterScan
{

// The system's Direct3D 9 object for an SDK version, or null where there is none.
IDirect3D9* CreateSystemDirect3D(UINT sdkVersion);

} // namespace AdapterScan

#include "adapterscan/Direct3DFactory.h"

namespace AdapterScan
{

// There is no Direct3D 9 here, so the survey records nothing.
IDirect3D9* CreateSystemDirect3D(UINT)
{
    return nullptr;
}

} // namespace AdapterScan

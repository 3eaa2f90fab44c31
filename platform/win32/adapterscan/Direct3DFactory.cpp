/*
 * Creates the system's Direct3D 9 object, or returns null on failure; the caller must release it.
 */
#include "adapterscan/Direct3DFactory.h"

namespace AdapterScan
{

IDirect3D9* CreateSystemDirect3D(UINT sdkVersion)
{
    return Direct3DCreate9(sdkVersion);
}

} // namespace AdapterScan

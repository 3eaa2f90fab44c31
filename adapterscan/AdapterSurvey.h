#pragma once

#include "platform/Direct3D9.h"

namespace Detection
{
class IResultDatabase;
}

namespace AdapterScan
{

// Creates the Direct3D 9 object for an SDK version, or returns null when there is none. The
// library passes the system's; tests pass fakes.
using Direct3DFactory = IDirect3D9* (*)(UINT sdkVersion);

// The SDK version the survey asks for.
const UINT SurveySdkVersion = 31;

// Writes every adapter's identity, display modes, format support and capabilities under
// "directx/" into db. Writes nothing when the factory gives no Direct3D 9 object. Always 0.
int Survey(Direct3DFactory createDirect3D, Detection::IResultDatabase* db);

} // namespace AdapterScan

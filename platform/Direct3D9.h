#pragma once

// The Direct3D 9 types the adapter survey works with: the toolchain's own on Windows, our
// declarations elsewhere, where there is no Direct3D 9 but the survey still runs against fakes.
#if defined(_WIN32)
#include <d3d9.h>
#else
#include "platform/posix/Direct3D9Declarations.h"
#endif

#pragma once

#include "detection/ITest.h"

namespace Display
{

// Surveys the display adapters: on Linux the PCI display controllers and DRM connectors of
// /sys; on Windows the Direct3D 9 adapters through the adapterscan library that lies beside
// this module.
class DisplayTest : public Detection::ITest
{
public:
    void Run(Detection::IResultDatabase* database) override;
};

} // namespace Display

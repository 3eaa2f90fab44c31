#pragma once

#include "detection/ITest.h"

namespace Display
{

// Surveys the display adapters and their outputs: from /sys, NVIDIA's driver and Vulkan on
// Linux; on Windows from the display devices, DXGI and Vulkan, and the Direct3D 9 adapters
// through the adapterscan library that lies beside this module.
class DisplayTest : public Detection::ITest
{
public:
    void Run(Detection::IResultDatabase* database) override;
};

} // namespace Display

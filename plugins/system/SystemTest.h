#pragma once

#include "detection/ITest.h"

namespace SystemProbe
{

// Finds out the operating system, the processor and the memory: from the kernel's files on
// Linux, from Win32 on Windows.
class SystemTest : public Detection::ITest
{
public:
    void Run(Detection::IResultDatabase* database) override;
};

} // namespace SystemProbe

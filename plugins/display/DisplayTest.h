#pragma once

#include "detection/ITest.h"

namespace Display
{

// Surveys the display adapters by handing the database to the adapterscan library that lies
// beside this module.
class DisplayTest : public Detection::ITest
{
public:
    void Run(Detection::IResultDatabase* database) override;
};

} // namespace Display

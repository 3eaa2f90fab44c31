#pragma once

#include "common/src/base/ErrorOutput.h"

namespace vek
{

// The error manager's sink: each report goes to the debugger stream as one emission.
class DebuggerErrorOutput : public ErrorOutput
{
public:
    void Write(const char* text) override;
};

} // namespace vek

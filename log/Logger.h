#pragma once

#include "common/src/base/Vector.h"
#include "log/ILogOutput.h"
#include "log/LogLevel.h"
#include "platform/Export.h"

#include <cstdarg>
#include <ctime>

namespace Log
{

// Formats one message at a time, stamps it with the current time and hands it to every
// output in the order they were added. Outputs are not owned.
class Logger
{
public:
    Logger();

    // A null output, or one already present, is ignored.
    void AddLogOutput(ILogOutput* output);
    void RemoveLogOutput(ILogOutput* output);

    void Log(int level, const char* category, const char* format, ...) HWPROBE_PRINTF(4, 5);
    void LogInfo(const char* category, const char* format, ...) HWPROBE_PRINTF(3, 4);
    // A message longer than 2047 characters is dropped whole.
    void LogV(int level, const char* category, const char* format, va_list args);

private:
    vek::Vector<ILogOutput*> outputs;
    time_t timestamp;
};

} // namespace Log

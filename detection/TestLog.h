#pragma once

#include "platform/Export.h"

namespace Log
{
class Logger;
}

namespace Detection
{

// The detection's log as a test sees it while it runs: a test says here why it found less
// than it looked for (a library missing, a query refused). The test manager points it at the
// framework's logger for the length of a run; outside a run what is written goes nowhere.
class HWPROBE_API TestLog
{
public:
    // level: Log::LevelError, LevelWarning or LevelInfo; outside text belongs in the arguments.
    static void Write(int level, const char* category, const char* format, ...)
        HWPROBE_PRINTF(3, 4);

    // Points the log at `logger` (may be null) for as long as the object lives.
    class Scope
    {
    public:
        explicit Scope(Log::Logger* logger);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Log::Logger* previous;
    };
};

} // namespace Detection

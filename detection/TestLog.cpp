#include "detection/TestLog.h"

#include "log/Logger.h"

#include <cstdarg>

namespace Detection
{

namespace
{

// Tests run on the thread that drives the framework object, one at a time.
Log::Logger* current = nullptr;

} // namespace

void TestLog::Write(int level, const char* category, const char* format, ...)
{
    if (current == nullptr)
    {
        return;
    }
    va_list args;
    va_start(args, format);
    current->LogV(level, category, format, args);
    va_end(args);
}

TestLog::Scope::Scope(Log::Logger* logger) : previous(current)
{
    current = logger;
}

TestLog::Scope::~Scope()
{
    current = previous;
}

} // namespace Detection

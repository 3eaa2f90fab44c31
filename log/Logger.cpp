/*
 * Formats a printf-style message once into a stack buffer and hands the same text to the
 * registered outputs. Log and LogInfo only unpack their arguments; LogV does the formatting,
 * stamping and delivery. The time stamp lives in the logger, so the next message overwrites what
 * an earlier `when` pointed to.
 */
#include "log/Logger.h"

#include <algorithm>
#include <cstdio>

namespace Log
{

Logger::Logger() : timestamp(0) {}

void Logger::AddLogOutput(ILogOutput* output)
{
    if (output != nullptr && std::find(outputs.begin(), outputs.end(), output) == outputs.end())
    {
        outputs.push_back(output);
    }
}

void Logger::RemoveLogOutput(ILogOutput* output)
{
    auto found = std::find(outputs.begin(), outputs.end(), output);
    if (found != outputs.end())
    {
        outputs.erase(found);
    }
}

void Logger::Log(int level, const char* category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(level, category, format, args);
    va_end(args);
}

void Logger::LogInfo(const char* category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(LevelInfo, category, format, args);
    va_end(args);
}

void Logger::LogV(int level, const char* category, const char* format, va_list args)
{
    char text[2048];
    // vsnprintf returns the length the full text needs, without the terminating zero: 2047 fits
    // the buffer, 2048 does not. A negative result is a formatting error and drops the message
    // too.
    int length = std::vsnprintf(text, sizeof(text), format, args);
    if (length < 0 || static_cast<size_t>(length) >= sizeof(text))
    {
        return;
    }
    time(&timestamp);
    for (ILogOutput* output : outputs)
    {
        output->Write(level, category, &timestamp, text);
    }
}

} // namespace Log

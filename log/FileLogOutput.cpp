/*
 * Appends each message, stamped with its local time, to a stream held open from construction to
 * destruction; a null path or mode counts as a failed open.
 */
#include "log/FileLogOutput.h"

FileLogOutput::FileLogOutput(const char* path, const char* mode)
    : stream(path != nullptr && mode != nullptr ? std::fopen(path, mode) : nullptr)
{
}

FileLogOutput::~FileLogOutput()
{
    if (stream != nullptr)
    {
        std::fclose(stream);
    }
}

void FileLogOutput::Write(int, const char* category, const time_t* when, const char* text)
{
    if (stream == nullptr)
    {
        return;
    }
    const struct tm* local = std::localtime(when);
    // localtime returns null for a time it cannot convert; the message is then dropped.
    if (local == nullptr)
    {
        return;
    }
    std::fprintf(stream, "[%d:%d:%d] -%s- %s\n", local->tm_hour, local->tm_min, local->tm_sec,
                 category, text);
}

#pragma once

#include "log/ILogOutput.h"

#include <cstdio>

// Writes one line per message to a file: "[h:m:s] -category- text". A file that cannot be
// opened gives an output that writes nothing.
class HWPROBE_API FileLogOutput : public Log::ILogOutput
{
public:
    FileLogOutput(const char* path, const char* mode);
    ~FileLogOutput() override;

    void Write(int level, const char* category, const time_t* when, const char* text) override;

    FileLogOutput(const FileLogOutput&) = delete;
    FileLogOutput& operator=(const FileLogOutput&) = delete;

private:
    FILE* stream;
};

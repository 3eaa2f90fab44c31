#pragma once

#include "results/ResultDatabase.h"

#include <string>
#include <vector>

// The built-in database that also remembers every add as "key=value", in the order made.
class RecordingDatabase : public Detection::ResultDatabase
{
public:
    void AddText(const char* keyFormat, const char* text, va_list* args) override;

    // The recorded adds whose key starts with prefix.
    std::vector<std::string> AddsUnder(const std::string& prefix) const;

    std::vector<std::string> adds;
};

#pragma once

#include "results/ResultDatabase.h"

#include <map>
#include <string>
#include <vector>

// A database's dump read back into its keys and value lists, to look at it as a whole.
class DumpedResults
{
public:
    explicit DumpedResults(const Detection::ResultDatabase& db);

    // Number of distinct keys that start with prefix.
    size_t CountKeysUnder(const std::string& prefix) const;

    std::map<std::string, std::vector<std::string>> values;
};

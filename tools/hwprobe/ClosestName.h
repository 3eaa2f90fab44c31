#pragma once

#include <string>
#include <vector>

// The name a person most likely meant when they mistyped one: the candidate within a small edit
// distance (letters inserted, removed, replaced or swapped with a neighbour), or the only one
// that begins with what was typed.
class ClosestName
{
public:
    // The closest of `candidates` to `typed`, or an empty text when none is close; on a tie the
    // first in `candidates`.
    static std::string Find(const std::string& typed, const std::vector<std::string>& candidates);

    // The number of single-letter insertions, removals, replacements and swaps of neighbours
    // that turn `a` into `b`.
    static size_t Distance(const std::string& a, const std::string& b);
};

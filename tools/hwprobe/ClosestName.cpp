/*
 * Scores each candidate by its edit distance to the typed word and, when none is close enough,
 * falls back on the one candidate that begins with it. Find gathers both answers in a single pass,
 * so the prefix result is ready if the distances yield nothing. Distance holds three rows of the
 * table because a swap of neighbours looks two rows back.
 */
#include "tools/hwprobe/ClosestName.h"

#include <algorithm>

std::string ClosestName::Find(const std::string& typed, const std::vector<std::string>& candidates)
{
    // A third of the word may be wrong, but at least one letter: "detecct", "--fromat".
    const size_t allowed = std::max<size_t>(1, typed.size() / 3);
    const std::string* best = nullptr;
    // Starting one above the limit lets one strict comparison enforce both the limit and
    // first-wins on a tie: "detecct" has 7 letters, so 2 edits are allowed and a distance of 3 is
    // refused.
    size_t bestDistance = allowed + 1;
    const std::string* onlyPrefixed = nullptr;
    size_t prefixed = 0;
    for (const std::string& candidate : candidates)
    {
        const size_t distance = Distance(typed, candidate);
        if (distance < bestDistance)
        {
            best = &candidate;
            bestDistance = distance;
        }
        if (!typed.empty() && candidate.compare(0, typed.size(), typed) == 0)
        {
            onlyPrefixed = &candidate;
            ++prefixed;
        }
    }
    if (best != nullptr)
    {
        return *best;
    }
    return prefixed == 1 ? *onlyPrefixed : std::string();
}

size_t ClosestName::Distance(const std::string& a, const std::string& b)
{
    // Rows i-2, i-1 and i of the table of distances between the prefixes of a and b.
    std::vector<size_t> older(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
    {
        previous[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
            {
                current[j] = std::min(current[j], older[j - 2] + 1);
            }
        }
        // After both swaps older holds row i-1, previous row i, and current a spare row to
        // overwrite; hence the result is read from previous, also when a is empty.
        older.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

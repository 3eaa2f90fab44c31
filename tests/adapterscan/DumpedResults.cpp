/*
 * Splits a dump of "key<tab>value" lines into a map, gathering repeated keys into one list in dump
 * order. The parsing relies on a tab in each line and a newline after the last.
 */
#include "DumpedResults.h"

DumpedResults::DumpedResults(const Detection::ResultDatabase& db)
{
    const vek::BasicString dump = db.Dump();
    const std::string text(dump.data(), dump.size());
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        const size_t tab = text.find('\t', start);
        values[text.substr(start, tab - start)].push_back(text.substr(tab + 1, end - tab - 1));
        start = end + 1;
    }
}

size_t DumpedResults::CountKeysUnder(const std::string& prefix) const
{
    size_t count = 0;
    for (const auto& entry : values)
    {
        count += entry.first.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    }
    return count;
}

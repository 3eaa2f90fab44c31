/*
 * Prints slash-separated keys as an indented tree by comparing each key with the one before it and
 * writing only the parts from the first difference on. A branch is printed once only if the keys
 * below it come one after another, so the layout rests on the order in which ForEach visits them.
 */
#include "tools/hwprobe/ResultsReport.h"

#include "tools/hwprobe/ShownText.h"

#include <vector>

namespace
{

std::vector<std::string> SplitPath(const char* key, size_t length)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < length; ++i)
    {
        if (key[i] == '/')
        {
            parts.emplace_back();
        }
        else
        {
            parts.back() += key[i];
        }
    }
    return parts;
}

} // namespace

std::string ResultsAsReport(const Detection::ResultDatabase& results)
{
    std::string report;
    // The path of the previous key: its parts are the tree's open branches.
    std::vector<std::string> open;
    results.ForEach(
        [&](const vek::BasicString& key, const DoubleZeroString& values)
        {
            const std::vector<std::string> parts = SplitPath(key.data(), key.size());
            size_t shared = 0;
            // The last part is never counted as shared, so each key gets its own line. After
            // "a/b/c", the key "a/b/d" shares 2 parts and prints only "d:", indented by 4 spaces.
            while (shared + 1 < parts.size() && shared < open.size() &&
                   parts[shared] == open[shared])
            {
                ++shared;
            }
            for (size_t depth = shared; depth < parts.size(); ++depth)
            {
                report.append(2 * depth, ' ');
                report += parts[depth];
                report += depth + 1 < parts.size() ? "\n" : ":";
            }
            for (unsigned i = 0; i < values.GetCount(); ++i)
            {
                report += i == 0 ? " " : ", ";
                AppendShown(report, values.Get(i), values.Length(i));
            }
            report += "\n";
            open = parts;
        });
    return report;
}

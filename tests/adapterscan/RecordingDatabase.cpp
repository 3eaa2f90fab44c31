/*
 * Notes each add as text before passing it on to the real database, so tests can check order as
 * well as content.
 */
#include "RecordingDatabase.h"

#include "common/src/base/FormatString.h"

void RecordingDatabase::AddText(const char* keyFormat, const char* text, va_list* args)
{
    va_list copy;
    // Formatting uses up an argument list, so the key is made from a copy and the base class gets
    // `args` unread.
    va_copy(copy, *args);
    const vek::BasicString key = vek::FormatStringV(keyFormat, copy);
    va_end(copy);
    adds.push_back(std::string(key.data(), key.size()) + "=" + text);
    ResultDatabase::AddText(keyFormat, text, args);
}

std::vector<std::string> RecordingDatabase::AddsUnder(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& add : adds)
    {
        if (add.compare(0, prefix.size(), prefix) == 0)
        {
            found.push_back(add);
        }
    }
    return found;
}

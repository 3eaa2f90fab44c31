/*
 * Cuts text into lines, fields, words and numbers. Lines and Trim return views into the caller's
 * text, which must outlive them, while FieldValue and Words return copies.
 */
#include "plugins/common/TextFields.h"

#include <charconv>

namespace Probes
{

namespace
{

const char* const blanks = " \t\r\n";

} // namespace

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the loop would never finish on a last
        // line without a newline.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
    {
        return std::string_view();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The first matching line wins, split at its first separator: "a : b:c" gives "b:c" for "a" with
// ':'. An empty value is returned as an empty string, not as none.
std::optional<std::string> FieldValue(std::string_view text, std::string_view name, char separator)
{
    for (std::string_view line : Lines(text))
    {
        const size_t at = line.find(separator);
        if (at != std::string_view::npos && Trim(line.substr(0, at)) == name)
        {
            return std::string(Trim(line.substr(at + 1)));
        }
    }
    return std::nullopt;
}

std::optional<uint64_t> ParseNumber(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first foreign character, so "12 kB" fails the end check; a value
    // beyond 64 bits sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    size_t start = text.find_first_not_of(" \t");
    while (start != std::string_view::npos)
    {
        const size_t end = text.find_first_of(" \t", start);
        words.emplace_back(text.substr(start, end - start));
        // After the last word end is npos, so this search finds nothing and the loop ends.
        start = text.find_first_not_of(" \t", end);
    }
    return words;
}

} // namespace Probes

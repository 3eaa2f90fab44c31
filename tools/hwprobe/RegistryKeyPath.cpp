/*
 * Splits a key the user typed into a root handle, the root's long name and the path below it, and
 * explains in a sentence why a key cannot be used. Refusal parses the text itself, then checks
 * characters, name lengths and depth in that order; an empty string means the key passed. Parse
 * looks at the root alone, so the limits and the control characters are caught only by calling
 * Refusal.
 */
#include "tools/hwprobe/RegistryKeyPath.h"

#include "tools/hwprobe/ShownText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace
{

// Only `a` is raised to upper case, so `b` must be given in capitals: "hkcu" matches "HKCU". Both
// must end together, so "HKC" does not match.
bool SameLetters(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
    {
        if (std::toupper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
        {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

// A long text in a message: its first characters, then "...".
std::string Abridged(const std::string& text)
{
    const size_t shown = 40;
    return text.size() <= shown ? text : text.substr(0, shown) + "...";
}

} // namespace

bool RegistryKeyPath::Parse(const std::string& text, RegistryKeyPath* path)
{
    struct Root
    {
        const char* shortName;
        const char* longName;
        HKEY key;
    };
    const Root roots[] = {
        {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    };
    const size_t separator = text.find('\\');
    const std::string rootText = text.substr(0, separator);
    for (const Root& root : roots)
    {
        if (SameLetters(rootText, root.shortName) || SameLetters(rootText, root.longName))
        {
            path->root = root.key;
            path->rootName = root.longName;
            // Without the test, npos + 1 would wrap to 0 and a bare "HKCU" would get itself as its
            // subkey.
            path->subKey = separator == std::string::npos ? "" : text.substr(separator + 1);
            return true;
        }
    }
    return false;
}

std::string RegistryKeyPath::FullName() const
{
    return subKey.empty() ? rootName : rootName + "\\" + subKey;
}

std::string RegistryKeyPath::Refusal(const std::string& text)
{
    RegistryKeyPath path;
    if (!Parse(text, &path))
    {
        return "the key " + Shown(text) +
               " is not below HKCU or HKLM (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE); give one of "
               "these roots, then a backslash and the path below it";
    }
    // The messages further down show the text through Abridged, which escapes nothing, so control
    // characters must be refused before them.
    for (char c : text)
    {
        // Where char is signed, a byte from 0x80 up would be negative and count as below 0x20.
        const unsigned char code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F)
        {
            char number[8];
            std::snprintf(number, sizeof number, "0x%02X", code);
            return "the key " + Shown(text) + " holds the control character " +
                   Shown(std::string(1, c)) + " (" + number +
                   "), which no key name may hold; give the key without it";
        }
    }
    for (size_t start = 0; start < path.subKey.size();)
    {
        // For the last name find gives npos, the largest size_t, and min turns it into the end of
        // the path.
        const size_t end = std::min(path.subKey.find('\\', start), path.subKey.size());
        if (end - start > MaxNameLength)
        {
            return "the key " + Abridged(text) + " has a name of " + std::to_string(end - start) +
                   " characters (" + Abridged(path.subKey.substr(start, end - start)) +
                   "); a key name may be at most " + std::to_string(MaxNameLength) +
                   " characters long: give a shorter one";
        }
        start = end + 1;
    }
    const size_t levels = path.Levels();
    if (levels > MaxLevels)
    {
        return "the key " + Abridged(text) + " is " + std::to_string(levels) +
               " levels deep; a key may be at most " + std::to_string(MaxLevels) +
               " levels below its root: give one with fewer names";
    }
    return std::string();
}

size_t RegistryKeyPath::Levels() const
{
    // Empty names (a backslash at the end, or two in a row) are no level.
    size_t levels = 0;
    for (size_t i = 0; i < subKey.size(); ++i)
    {
        // Counts the last character of each name: `A\\B\` has two, A and B.
        levels += subKey[i] != '\\' && (i + 1 == subKey.size() || subKey[i + 1] == '\\');
    }
    return levels;
}

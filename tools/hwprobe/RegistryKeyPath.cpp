#include "tools/hwprobe/RegistryKeyPath.h"

#include <cctype>

namespace
{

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

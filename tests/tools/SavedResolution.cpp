// Saves, below HKEY_CURRENT_USER\<argv[1]>\noname\Video, a resolution that no machine offers
// (the list of a monitor that is gone) as the chosen one: detect --load must drop it.

#include "platform/Registry.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s KEY-BELOW-HKCU\n", argv[0]);
        return 2;
    }
    const std::string subKey = std::string(argv[1]) + "\\noname\\Video";
    HKEY key = nullptr;
    if (platform::CreateRegistryKey(HKEY_CURRENT_USER, subKey.c_str(), KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
    {
        std::fprintf(stderr, "cannot create %s\n", subKey.c_str());
        return 1;
    }
    static const char choices[] = "5120x2880\0";
    const uint32_t index = 0;
    const bool stored = platform::SetRegistryValue(key, "Resolutionchoices", REG_MULTI_SZ, choices,
                                                   sizeof choices) == ERROR_SUCCESS &&
                        platform::SetRegistryValue(key, "Resolution", REG_DWORD, &index,
                                                   sizeof index) == ERROR_SUCCESS;
    platform::CloseRegistryKey(key);
    return stored ? 0 : 1;
}

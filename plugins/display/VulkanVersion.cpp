/*
 * Unpacks version numbers from 32 bits into dotted text, choosing the bit layout by vendor and
 * system.
 */
#include "plugins/display/VulkanVersion.h"

namespace Display
{

namespace
{

const uint32_t nvidia = 0x10de;
const uint32_t intel = 0x8086;

std::string Dotted(std::initializer_list<uint32_t> parts)
{
    std::string text;
    for (uint32_t part : parts)
    {
        text += (text.empty() ? "" : ".") + std::to_string(part);
    }
    return text;
}

} // namespace

std::string VulkanApiVersionText(uint32_t version)
{
    // 0x004030e6 gives 1, 3 and 230; the mask 0x7f drops the three variant bits on top.
    return Dotted({(version >> 22) & 0x7f, (version >> 12) & 0x3ff, version & 0xfff});
}

std::string VulkanDriverVersionText(uint32_t vendorId, uint32_t version, DriverSystem system)
{
    if (vendorId == nvidia)
    {
        return Dotted(
            {version >> 22, (version >> 14) & 0xff, (version >> 6) & 0xff, version & 0x3f});
    }
    if (vendorId == intel && system == DriverSystem::Windows)
    {
        // 1658816 is 101 * 16384 + 4032, which gives "101.4032".
        return Dotted({version >> 14, version & 0x3fff});
    }
    return VulkanApiVersionText(version);
}

} // namespace Display

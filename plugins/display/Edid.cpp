#include "plugins/display/Edid.h"

#include "plugins/common/TextFields.h"

#include <cstdint>

namespace Display
{

namespace
{

const size_t blockSize = 128;
const size_t descriptorSize = 18;
const size_t firstDescriptor = 54;
const size_t descriptorCount = 4;
const size_t nameLength = 13;
const uint8_t monitorNameTag = 0xfc;

bool ValidBaseBlock(std::string_view edid)
{
    static const unsigned char header[] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
    if (edid.size() < blockSize ||
        edid.compare(0, sizeof(header), reinterpret_cast<const char*>(header), sizeof(header)) != 0)
    {
        return false;
    }
    uint8_t sum = 0;
    for (size_t i = 0; i < blockSize; ++i)
    {
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(edid[i]));
    }
    return sum == 0;
}

} // namespace

std::optional<std::string> EdidMonitorName(std::string_view edid)
{
    if (!ValidBaseBlock(edid))
    {
        return std::nullopt;
    }
    for (size_t i = 0; i < descriptorCount; ++i)
    {
        // A display descriptor starts with a zero pixel clock, where a timing has none.
        const std::string_view descriptor =
            edid.substr(firstDescriptor + i * descriptorSize, descriptorSize);
        if (descriptor[0] != 0 || descriptor[1] != 0 ||
            static_cast<uint8_t>(descriptor[3]) != monitorNameTag)
        {
            continue;
        }
        // Up to 13 characters, ended by a line feed and padded with spaces.
        std::string_view name = descriptor.substr(5, nameLength);
        name = name.substr(0, name.find('\n'));
        name = Probes::Trim(name);
        if (!name.empty())
        {
            return std::string(name);
        }
    }
    return std::nullopt;
}

} // namespace Display

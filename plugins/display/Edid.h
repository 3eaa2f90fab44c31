#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Display
{

// A display mode a monitor announces: its size in pixels and its refresh rate in millihertz.
struct EdidMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t millihertz = 0;

    bool operator==(const EdidMode& other) const
    {
        return width == other.width && height == other.height && millihertz == other.millihertz;
    }
};

// What an EDID (base block, 1.3 or 1.4 layout, and its CTA-861 extensions) tells of a monitor.
struct Edid
{
    std::optional<std::string> monitorName; // the display descriptor tagged 0xFC
    // Progressive modes, each once, in the order announced: the base block's detailed timings,
    // its standard timings, then each CTA extension's short video descriptors and timings.
    std::vector<EdidMode> modes;
    std::optional<EdidMode> preferred; // the first detailed timing: the native mode
    std::optional<uint32_t> widthMm;   // image size of the native mode, else of the screen
    std::optional<uint32_t> heightMm;
};

// None when the base block is short or its header or checksum is wrong. An extension whose
// checksum is wrong, or that is cut short, is skipped alone.
std::optional<Edid> ParseEdid(std::string_view edid);

// A refresh rate as a person writes it: "60", "59.94", "143.9" (rounded to hundredths).
std::string RefreshText(uint32_t millihertz);

} // namespace Display

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Display
{

// The monitor name an EDID carries in a display descriptor (tag 0xFC) of its base block; none
// when the block is short, its header or checksum is wrong, or it names no monitor.
std::optional<std::string> EdidMonitorName(std::string_view edid);

} // namespace Display

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Display
{

// One output of an adapter, with the monitor on it.
struct DisplayConnector
{
    std::string name;
    std::optional<uint32_t> adapter; // index into the adapters
    std::optional<std::string> status;
    std::vector<std::string> modes;        // "1920x1080", each once
    std::vector<std::string> refreshModes; // "1920x1080@59.94Hz", each once
    std::optional<std::string> preferredMode;
    std::optional<std::string> preferredRefresh; // Hz, "60"
    std::optional<std::string> currentMode;      // "1920x1080@60Hz"
    std::optional<std::string> desktop;          // its place on the desktop, "1920x1080+0+0"
    std::optional<std::string> monitor;
    std::optional<uint32_t> widthMm;
    std::optional<uint32_t> heightMm;
};

} // namespace Display

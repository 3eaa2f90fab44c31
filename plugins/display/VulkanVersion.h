#pragma once

#include <cstdint>
#include <string>

namespace Display
{

// The operating system a Vulkan driver runs on: Intel packs its version differently on Windows.
enum class DriverSystem
{
    Linux,
    Windows
};

// An API version, "1.3.230" (variant bits dropped).
std::string VulkanApiVersionText(uint32_t version);

// A driver version as its vendor packs it: NVIDIA in 10.8.8.6 bits ("535.113.1.0"), Intel on
// Windows in 18.14 bits ("101.4032"), every other driver as an API version ("23.1.2").
std::string VulkanDriverVersionText(uint32_t vendorId, uint32_t version, DriverSystem system);

} // namespace Display

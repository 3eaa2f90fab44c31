#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SystemProbe
{

// The processors of a kernel CPU list such as "0-3,8-11", in its order; none when the text is
// malformed or names more processors, or higher numbers, than a kernel can have.
std::optional<std::vector<unsigned int>> ParseCpuList(std::string_view text);

// The list in the kernel's form: ascending, runs as ranges ("0-3,8").
std::string FormatCpuList(std::vector<unsigned int> cpus);

} // namespace SystemProbe

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the text files of the kernel and the system: lines of "name<separator>value".
namespace Probes
{

// The lines of text, without their line ends.
std::vector<std::string_view> Lines(std::string_view text);

// text without leading and trailing spaces, tabs and line ends.
std::string_view Trim(std::string_view text);

// The value of the first line whose name (trimmed) is name, trimmed; none when no line has it.
std::optional<std::string> FieldValue(std::string_view text, std::string_view name, char separator);

// A whole number in decimal or, after "0x", hexadecimal; none when text is anything else.
std::optional<uint64_t> ParseNumber(std::string_view text);

// text split at runs of spaces and tabs.
std::vector<std::string> Words(std::string_view text);

} // namespace Probes

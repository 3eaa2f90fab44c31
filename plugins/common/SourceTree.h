#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Probes
{

// The files a probe reads, below a root directory: "/" on the machine itself, a fixture tree
// in tests. Paths are relative to the root and separated by "/".
class SourceTree
{
public:
    // root ends with a separator, e.g. "/".
    explicit SourceTree(std::string root);

    // The whole file; none when it is missing or cannot be read (a directory, no permission).
    std::optional<std::string> Read(const std::string& path) const;

    // The file as one number (decimal, or hexadecimal after "0x"), blanks around it allowed;
    // none when it is missing or holds anything else.
    std::optional<uint64_t> ReadNumber(const std::string& path) const;

    // Names of the directory's entries in byte order, without "." and ".."; empty when it
    // cannot be listed.
    std::vector<std::string> List(const std::string& path) const;

private:
    std::string root;
};

} // namespace Probes

/*
 * Reads files and lists folders below a root prefix, turning failure into an empty optional or an
 * empty list. Paths are joined by plain concatenation, which is why the root must bring its own
 * trailing separator.
 */
#include "plugins/common/SourceTree.h"

#include "platform/Directory.h"
#include "platform/ProgramPath.h"
#include "plugins/common/TextFields.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Probes
{

SourceTree::SourceTree(std::string root) : root(std::move(root)) {}

std::optional<std::string> SourceTree::Read(const std::string& path) const
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen((root + path).c_str(), "rb"),
                                                     std::fclose);
    if (!file)
    {
        return std::nullopt;
    }
    // Files under /proc and /sys report no size, so read until the end.
    std::string content;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0)
    {
        content.append(buffer, count);
    }
    // fread returns 0 at the end and on an error alike. On Linux a directory can be opened and
    // fails only when read, so it is caught here.
    if (std::ferror(file.get()))
    {
        return std::nullopt;
    }
    return content;
}

std::optional<uint64_t> SourceTree::ReadNumber(const std::string& path) const
{
    const auto text = Read(path);
    // Trim drops the closing newline, which ParseNumber would refuse.
    return text ? ParseNumber(Trim(*text)) : std::nullopt;
}

std::vector<std::string> SourceTree::List(const std::string& path) const
{
    std::vector<std::string> names =
        platform::ListDirectory(root + path + platform::PathSeparator(), "*");
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name == "." || name == ".."; }),
                names.end());
    // Makes the result independent of the file system's own order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Probes

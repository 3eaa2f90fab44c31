#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SystemProbe
{

// A folder a game writes to and the file system that holds it, as statvfs and stat tell.
struct FolderSpace
{
    std::string role; // ResultKeys::StorageConfig or StorageProgram
    std::string path;
    uint64_t total = 0; // bytes
    uint64_t free = 0;  // bytes an unprivileged user may still write
    uint32_t major = 0; // the file system's device
    uint32_t minor = 0;
};

// What the Linux surveys learn from system calls rather than files: the live probe asks the
// kernel, tests give a fixture's answers.
struct HostFacts
{
    std::string machine; // uname's machine ("x86_64"); empty when unknown
    std::optional<std::vector<unsigned int>> affinity; // processors this process may run on
    std::vector<FolderSpace> folders;
};

} // namespace SystemProbe

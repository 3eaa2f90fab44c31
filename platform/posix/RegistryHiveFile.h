#pragma once

#include <string>

namespace platform
{

// Where the hive lives: $HWPROBE_REGISTRY if set, else $XDG_CONFIG_HOME/hwprobe/registry.sqlite
// (when that is an absolute path), else ~/.config/hwprobe/registry.sqlite. Empty when there is
// no home to put it in.
std::string LocateRegistryHive();

// Makes the hive's missing folders (mode 0700) and, when there is no file yet, an empty one
// (mode 0600), so that SQLite never creates it with looser rights. An existing file must be a
// regular file that may be written: a read-only hive is refused, not opened for reading, so
// that no one takes a hive that cannot keep a change for a working one. ERROR_SUCCESS, or the
// Windows error code with the reason in `failure`.
long PrepareRegistryHiveFile(const std::string& path, std::string* failure);

} // namespace platform

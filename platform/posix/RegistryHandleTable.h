#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <map>

namespace platform
{

// The open key handles of this process: each a number that names a key id and the access it
// was opened with. Numbers are never handed out twice, so a closed handle stays invalid.
class RegistryHandleTable
{
public:
    struct Entry
    {
        int64_t key;
        uint32_t access;
    };

    HKEY Add(int64_t key, uint32_t access);

    // False for a handle that is not open (closed, never opened, or a predefined root).
    bool Find(HKEY handle, Entry* entry) const;

    bool Remove(HKEY handle);

    bool Empty() const { return entries.empty(); }

private:
    std::map<uintptr_t, Entry> entries;
};

} // namespace platform

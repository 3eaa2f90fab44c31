/*
 * Serves a registry key through the source interface; each subkey comes back as a new source that
 * closes its own handle. A value is read in two queries, the first for its size and the second for
 * its data.
 */
#include "parameters/RegistryKeySource.h"

namespace Detection
{

RegistryKeySource::RegistryKeySource(HKEY key, bool owned) : key(key), owned(owned) {}

RegistryKeySource::~RegistryKeySource()
{
    if (owned)
    {
        platform::CloseRegistryKey(key);
    }
}

std::unique_ptr<RegConfigSource> RegistryKeySource::OpenKey(const char* path) const
{
    HKEY opened = nullptr;
    // Any failure to open gives null, not just a missing key.
    if (platform::OpenRegistryKey(key, path, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS)
    {
        return nullptr;
    }
    return std::make_unique<RegistryKeySource>(opened, true);
}

bool RegistryKeySource::ReadValue(const char* name, uint32_t type, std::vector<char>* data) const
{
    // No more than the registry reported when asked for the size.
    uint32_t stored = 0;
    uint32_t size = 0;
    if (platform::QueryRegistryValue(key, name, &stored, nullptr, &size) != ERROR_SUCCESS ||
        stored != type)
    {
        return false;
    }
    std::vector<char> read(size);
    // An empty value has nothing to fetch, so it succeeds with an empty buffer after the first
    // query.
    if (size != 0 &&
        (platform::QueryRegistryValue(key, name, &stored, read.data(), &size) != ERROR_SUCCESS ||
         stored != type))
    {
        return false;
    }
    // The second query may report fewer bytes than the first; the unused tail is cut off.
    read.resize(size);
    data->swap(read);
    return true;
}

} // namespace Detection

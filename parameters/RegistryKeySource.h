#pragma once

#include "parameters/RegConfigSource.h"
#include "platform/Registry.h"

namespace Detection
{

// A key of the registry as RegConfigReader reads it: subkeys are opened with full access, as
// the reader always opened them.
class RegistryKeySource final : public RegConfigSource
{
public:
    // `key` stays open as long as this object; with `owned`, it is closed when this ends.
    RegistryKeySource(HKEY key, bool owned);
    ~RegistryKeySource() override;

    std::unique_ptr<RegConfigSource> OpenKey(const char* path) const override;
    bool ReadValue(const char* name, uint32_t type, std::vector<char>* data) const override;

private:
    HKEY key;
    bool owned;
};

} // namespace Detection

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Detection
{
class IResultDatabase;
}

namespace Video
{

// What the video settings are chosen from, read from the probes' results. Whatever the
// results lack stays at its empty value.
class MachineSummary
{
public:
    static MachineSummary Read(const Detection::IResultDatabase& results);

    uint64_t memory = 0; // physical memory, bytes
    unsigned logicalCores = 0;
    uint64_t videoMemory = 0; // the largest adapter's, bytes; 0 when no adapter reports it
    // Display modes "<width>x<height>", each once, largest area first.
    std::vector<std::string> modes;
    // The mode the display prefers (its desktop or native one); empty when unknown.
    std::string preferredMode;

private:
    void ReadSystem(const Detection::IResultDatabase& results);
    void ReadDisplays(const Detection::IResultDatabase& results);
    void ReadDirect3DModes(const Detection::IResultDatabase& results);
    void AddMode(const std::string& mode);
    void SortModes();
};

} // namespace Video

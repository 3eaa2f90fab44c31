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
    struct Adapter
    {
        std::string name;
        unsigned vendorId = 0; // PCI ids; 0 when not reported
        unsigned deviceId = 0;
        std::string type;         // "integrated", "discrete", "virtual", "cpu"; empty: unknown
        uint64_t videoMemory = 0; // its own memory, bytes; 0 when not reported
        double compute = 0;       // measured GFLOPS; 0 when not measured
    };

    struct Monitor
    {
        // The monitor's name, its output's name in brackets after it where two monitors share
        // one; the output's name alone where the monitor tells none.
        std::string label;
        // Modes "<width>x<height>", each once, largest area first.
        std::vector<std::string> modes;
        std::string nativeMode; // the monitor's preferred mode; empty when unknown
        // Each mode's refresh rates as the probe wrote them ("59.94"): pairs of mode and rate.
        std::vector<std::pair<std::string, std::string>> rates;

        // The rates of one mode, highest first; empty when the results tell none.
        std::vector<std::string> RatesOf(const std::string& mode) const;
    };

    static MachineSummary Read(const Detection::IResultDatabase& results);

    uint64_t memory = 0; // physical memory, bytes
    std::string cpuBrand;
    unsigned logicalCores = 0;
    double cpuSingle = 0; // measured work units/s on one thread; 0 when not measured
    double cpuAll = 0;    // the same on every usable processor
    std::vector<Adapter> adapters;
    std::vector<Monitor> monitors; // connected ones only
    int primary = -1;              // index into monitors; -1 without monitors

private:
    void ReadSystem(const Detection::IResultDatabase& results);
    void ReadAdapters(const Detection::IResultDatabase& results);
    void ReadMonitors(const Detection::IResultDatabase& results);
};

} // namespace Video

#pragma once

#include <cstdint>

// The identifiers of the bundled probes, each four letters read as a number, shared by a probe
// and the probes that depend on it.
namespace ProbeIds
{

constexpr int32_t System = 0x53595354;  // "SYST"
constexpr int32_t Display = 0x44495350; // "DISP"
constexpr int32_t Perf = 0x50455246;    // "PERF"

} // namespace ProbeIds

#pragma once

// How a host tells the benchmark probe (perf.tst) what to do: the environment variable
// HWPROBE_BENCH, set before the detection runs. Unset or empty, the probe reuses the figures
// it cached while the hardware is the same; "rebench" measures again; "off" skips the probe.
namespace BenchSetting
{

constexpr const char* Variable = "HWPROBE_BENCH";
constexpr const char* Rebench = "rebench";
constexpr const char* Off = "off";

} // namespace BenchSetting

#pragma once

#include "plugins/perf/WorkloadScale.h"

namespace Perf
{

// The mixed workload, one work unit being 4096 steps in equal parts:
// - 1024 integer steps: rounds of a 64-bit multiply-xorshift hash;
// - 1024 floating-point steps: double multiply-adds in four independent chains;
// - 1024 branchy steps: a four-way switch on bits of the hash, which no predictor learns;
// - 1024 memory steps: dependent reads and writes at hashed places of a 16 KiB table, which
//   stays in the first-level cache.
// Each thread works for 4 ms of its processor time, five times; rates are per second of the
// processor time the thread got, so the load of other programs does not lower them by taking
// turns. What runs beside the workload at the same time still lowers a rate, by sharing caches
// and memory, never raises it: each figure is the best of its five.

// Work units per second on one thread alone.
double MeasureCpuSingle(WorkloadScale scale);

// Work units per second on `threads` threads side by side (each with its own table): the sum
// of their rates, and the rate of the fastest of them.
struct AllProcessorRates
{
    double total = 0;
    double fastestThread = 0;
};
AllProcessorRates MeasureCpuAll(unsigned threads, WorkloadScale scale);

} // namespace Perf

#pragma once

#include "plugins/perf/WorkloadScale.h"

namespace Perf
{

struct CpuFigures
{
    double single = 0; // work units per second on one thread
    double all = 0;    // work units per second on `threads` threads together
};

// The mixed workload, one work unit being 4096 steps in equal parts:
// - 1024 integer steps: rounds of a 64-bit multiply-xorshift hash;
// - 1024 floating-point steps: double multiply-adds in four independent chains;
// - 1024 branchy steps: a four-way switch on bits of the hash, which no predictor learns;
// - 1024 memory steps: dependent reads and writes at hashed places of a 16 KiB table, which
//   stays in the first-level cache.
// One thread and then `threads` threads side by side (each with its own table) take turns
// working for 4 ms of processor time each; rates are per second of the processor time each
// thread got, so the load of other programs does not lower them, and the figure of all
// threads is the sum of their rates. Each figure is the best of five repetitions: what others
// run beside the workload (sharing caches and memory) can only lower a rate, so the best is
// the least disturbed, and the two figures stay comparable when one of them was disturbed more
// (a median let all/single reach 2.2 on two processors while the GPU half set up beside it).
CpuFigures MeasureCpu(unsigned threads, WorkloadScale scale);

} // namespace Perf

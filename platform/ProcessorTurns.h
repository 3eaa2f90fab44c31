#pragma once

#include "platform/Export.h"

#include <cstddef>
#include <vector>

namespace platform
{

// A scope in which the calling thread runs on one processor at a time: the next of those it
// may use at each Next(), the first again after the last. At the end it may use again every
// processor it could before. Where a thread runs decides where the system puts the threads it
// wakes: a benchmark that wakes a driver's threads takes turns so that they start from
// different places from one repetition to the next.
class HWPROBE_API ProcessorTurns
{
public:
    ProcessorTurns();
    ~ProcessorTurns();
    ProcessorTurns(const ProcessorTurns&) = delete;
    ProcessorTurns& operator=(const ProcessorTurns&) = delete;

    // Does nothing where the thread may use only one processor, or the system refuses.
    void Next();

    // The processors the thread could use at the start, by the system's numbers.
    const std::vector<unsigned>& Processors() const { return processors; }

private:
    // Lets the thread run on `count` processors only; false where the system refuses.
    static bool Allow(const unsigned* allowed, size_t count);

    std::vector<unsigned> processors;
    size_t turn = 0;
    bool moved = false;
};

} // namespace platform

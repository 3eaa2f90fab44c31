// The result database against the plain standard-library store it replaces: a map from key to
// a vector of value texts, formatting keys and values with the C library. Both add and read
// back 1,000,000 32-bit values spread over 10,000 keys, and dump them.

#include "results/ResultDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

// Keys come out 32 to 35 characters long, past the small-string buffers of the common standard
// libraries, so building one in Baseline costs an allocation as well.
const char* const KeyFormat = "directx/d3dadapter/%d/modes/width";
const int KeyCount = 10000;
const int ValueCount = 1000000;

// Offers the three calls that the templates below make, with the same argument order they use for
// Detection::ResultDatabase; a change to one signature has to suit both stores.
class Baseline
{
public:
    void AddULong(const char* keyFormat, uint32_t value, ...)
    {
        // 4294967295 has 10 digits, and the NUL makes 11.
        char text[11];
        std::snprintf(text, sizeof(text), "%u", value);
        va_list args;
        va_start(args, value);
        std::string key = Format(keyFormat, args);
        va_end(args);
        for (char& c : key)
        {
            if (c >= 'A' && c <= 'Z')
            {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        // operator[] creates the vector at a key's first value; later values append, so a value's
        // index is its order of insertion.
        results[key].push_back(text);
    }

    // An unknown key or an index past the end reads as 0, the same as a stored 0. The key is
    // looked up as formatted, without case folding, so it has to be lower case already, as
    // KeyFormat's is.
    uint32_t GetULong(const char* keyFormat, uint32_t index, ...) const
    {
        va_list args;
        va_start(args, index);
        const std::string key = Format(keyFormat, args);
        va_end(args);
        const auto found = results.find(key);
        if (found == results.end() || index >= found->second.size())
        {
            return 0;
        }
        return static_cast<uint32_t>(std::strtoul(found->second[index].c_str(), nullptr, 10));
    }

    std::string Dump() const
    {
        std::string dump;
        for (const auto& entry : results)
        {
            for (const std::string& value : entry.second)
            {
                dump += entry.first;
                dump += '\t';
                dump += value;
                dump += '\n';
            }
        }
        return dump;
    }

private:
    static std::string Format(const char* keyFormat, va_list args)
    {
        char buffer[1024];
        const int length = std::vsnprintf(buffer, sizeof(buffer), keyFormat, args);
        return std::string(buffer, length < 0 ? 0 : static_cast<size_t>(length));
    }

    std::map<std::string, std::vector<std::string>> results;
};

// Deals the values round the keys: value i lands in key i % KeyCount at index i / KeyCount, so
// 25007 is entry 2 of key 5007. Get relies on this layout.
template <class Store> void Fill(Store& store, int values)
{
    for (int i = 0; i < values; ++i)
    {
        store.AddULong(KeyFormat, static_cast<uint32_t>(i), i % KeyCount);
    }
}

template <class Store> void Add(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Built on the heap so that its destruction is left out of the time.
        Store* store = new Store;
        Fill(*store, ValueCount);
        benchmark::DoNotOptimize(store);
        // Keeps the deletion out of the time; construction and Fill stay in it.
        state.PauseTiming();
        delete store;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ValueCount);
}

template <class Store> void Get(benchmark::State& state)
{
    Store store;
    Fill(store, ValueCount);
    for (auto _ : state)
    {
        // The values 0 to 999999 add up to 499999500000, which needs more than 32 bits.
        uint64_t sum = 0;
        for (int i = 0; i < ValueCount; ++i)
        {
            sum += store.GetULong(KeyFormat, static_cast<uint32_t>(i / KeyCount), i % KeyCount);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * ValueCount);
}

// The store is filled once, before the timed loop. With the arguments registered below, the values
// per key grow from 1 to 100 while the key count stays at 10000.
template <class Store> void Dump(benchmark::State& state)
{
    Store store;
    Fill(store, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(store.Dump());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ResultDatabaseAdd(benchmark::State& state)
{
    Add<Detection::ResultDatabase>(state);
}
void BaselineAdd(benchmark::State& state)
{
    Add<Baseline>(state);
}
void ResultDatabaseGet(benchmark::State& state)
{
    Get<Detection::ResultDatabase>(state);
}
void BaselineGet(benchmark::State& state)
{
    Get<Baseline>(state);
}
void ResultDatabaseDump(benchmark::State& state)
{
    Dump<Detection::ResultDatabase>(state);
}
void BaselineDump(benchmark::State& state)
{
    Dump<Baseline>(state);
}

} // namespace

BENCHMARK(ResultDatabaseAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(ResultDatabaseGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineGet)->Unit(benchmark::kMillisecond);
// Runs with 10000, 100000 and 1000000 values and fits the times to a linear cost, using the N that
// Dump sets.
BENCHMARK(ResultDatabaseDump)
    ->RangeMultiplier(10)
    ->Range(10000, ValueCount)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineDump)
    ->RangeMultiplier(10)
    ->Range(10000, ValueCount)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

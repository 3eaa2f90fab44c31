// The general allocator against glibc's malloc, mimalloc and jemalloc, all in one process:
// batches of allocate+free pairs of random sizes, a mixed workload with reallocations, and
// small blocks allocated on one thread and freed on another; on 1, 2 and 4 threads, and on twice
// as many threads as the machine has processors when that is more. Every allocator sees the same
// sizes in the same order.
//
// mimalloc and jemalloc both export malloc/free, so linking either would replace glibc's malloc
// for the whole process. They are loaded privately instead and called through their own entry
// points (mi_malloc..., mallocx...). jemalloc needs more static TLS than glibc keeps for
// modules loaded at run time: run with GLIBC_TUNABLES=glibc.rtld.optional_static_tls=16384
// (bench/compare-allocators does).
//
// `allocator_bench --resident NAME` instead reports the resident memory that 1,000,000 live
// 32-byte blocks of one allocator cost; run it in a fresh process per allocator.

#include "common/src/base/memory/DefaultAllocators.h"
#include "platform/Module.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{

const int BatchSize = 1000;
const int MixedSlots = 1000;
const int MixedOps = 4096;
const int ResidentBlocks = 1000000;
const uint32_t ResidentBlockSize = 32;
const char* const MissingLibraryHint = "is the -dev package installed?";
const char* const TlsHint =
    "jemalloc loads only with GLIBC_TUNABLES=glibc.rtld.optional_static_tls=16384";

// Each allocator: Load() returns null when it can be called, else why not.
struct Glibc
{
    static constexpr const char* Name = "glibc";
    static const char* Load() { return nullptr; }
    static void* Malloc(uint32_t size) { return std::malloc(size); }
    static void Free(void* p) { std::free(p); }
    static void* Realloc(void* p, uint32_t size) { return std::realloc(p, size); }
};

struct General
{
    static constexpr const char* Name = "hwprobe";
    static inline vek::Allocator* allocator = nullptr;

    static const char* Load()
    {
        static const char* const error =
            (allocator = vek::GetAllocator(vek::AllocatorGeneral)) == nullptr
                ? "there is no general allocator"
                : nullptr;
        return error;
    }
    static void* Malloc(uint32_t size) { return allocator->Malloc(size); }
    static void Free(void* p) { allocator->Free(p); }
    static void* Realloc(void* p, uint32_t size) { return allocator->Realloc(p, size); }
};

// Loads the library at `path` privately and resolves each (name, function pointer) pair;
// null, or why it failed.
template <class... Functions>
const char* LoadPrivately(const char* path, const char* loadHint,
                          std::pair<const char*, Functions*>... functions)
{
    static std::string error;
    const platform::ModuleHandle module = platform::LoadModule(path);
    if (module == nullptr)
    {
        error = std::string("cannot load ") + path + "; " + loadHint;
        return error.c_str();
    }
    const auto resolve = [&](const char* name, auto* function)
    {
        void* symbol = platform::FindModuleSymbol(module, name);
        *function = reinterpret_cast<std::remove_pointer_t<decltype(function)>>(symbol);
        if (symbol == nullptr)
        {
            error = std::string(path) + " has no " + name;
        }
        return symbol != nullptr;
    };
    return (resolve(functions.first, functions.second) && ...) ? nullptr : error.c_str();
}

struct Mimalloc
{
    static constexpr const char* Name = "mimalloc";
    static inline void* (*mallocFunction)(size_t) = nullptr;
    static inline void (*freeFunction)(void*) = nullptr;
    static inline void* (*reallocFunction)(void*, size_t) = nullptr;

    static const char* Load()
    {
        static const char* const error = LoadPrivately(
            HWPROBE_MIMALLOC_LIBRARY, MissingLibraryHint,
            std::make_pair("mi_malloc", &mallocFunction), std::make_pair("mi_free", &freeFunction),
            std::make_pair("mi_realloc", &reallocFunction));
        return error;
    }
    static void* Malloc(uint32_t size) { return mallocFunction(size); }
    static void Free(void* p) { freeFunction(p); }
    static void* Realloc(void* p, uint32_t size) { return reallocFunction(p, size); }
};

struct Jemalloc
{
    static constexpr const char* Name = "jemalloc";
    static inline void* (*mallocFunction)(size_t, int) = nullptr;
    static inline void (*freeFunction)(void*, int) = nullptr;
    static inline void* (*reallocFunction)(void*, size_t, int) = nullptr;

    static const char* Load()
    {
        static const char* const error = LoadPrivately(
            HWPROBE_JEMALLOC_LIBRARY, TlsHint, std::make_pair("mallocx", &mallocFunction),
            std::make_pair("dallocx", &freeFunction), std::make_pair("rallocx", &reallocFunction));
        return error;
    }
    static void* Malloc(uint32_t size) { return mallocFunction(size, 0); }
    static void Free(void* p) { freeFunction(p, 0); }
    static void* Realloc(void* p, uint32_t size) { return reallocFunction(p, size, 0); }
};

template <class F> void ForEachAllocator(F f)
{
    f(Glibc());
    f(General());
    f(Mimalloc());
    f(Jemalloc());
}

// Writes to a fresh block, as its owner would; running out of memory ends the run.
void* Use(void* p)
{
    if (p == nullptr)
    {
        std::fputs("allocator_bench: out of memory\n", stderr);
        std::abort();
    }
    *static_cast<unsigned char*>(p) = 1;
    return p;
}

std::mt19937 RandomFor(const benchmark::State& state)
{
    return std::mt19937(12345u + static_cast<unsigned>(state.thread_index()));
}

uint32_t RandomSize(std::mt19937& random, uint32_t minSize, uint32_t maxSize)
{
    return std::uniform_int_distribution<uint32_t>(minSize, maxSize)(random);
}

// A batch's sizes.
std::vector<uint32_t> RandomSizes(std::mt19937& random, uint32_t minSize, uint32_t maxSize)
{
    std::vector<uint32_t> sizes(BatchSize);
    for (uint32_t& size : sizes)
    {
        size = RandomSize(random, minSize, maxSize);
    }
    return sizes;
}

enum class FreeOrder
{
    Lifo,
    Fifo,
    Random,
};

// Allocates a batch of blocks of random sizes in [minSize, maxSize], then frees all of them.
template <class A>
void Pairs(benchmark::State& state, uint32_t minSize, uint32_t maxSize, FreeOrder order)
{
    if (const char* error = A::Load())
    {
        state.SkipWithError(error);
        return;
    }
    std::mt19937 random = RandomFor(state);
    const std::vector<uint32_t> sizes = RandomSizes(random, minSize, maxSize);
    std::vector<int> freeOrder(BatchSize);
    std::iota(freeOrder.begin(), freeOrder.end(), 0);
    if (order == FreeOrder::Lifo)
    {
        std::reverse(freeOrder.begin(), freeOrder.end());
    }
    else if (order == FreeOrder::Random)
    {
        std::shuffle(freeOrder.begin(), freeOrder.end(), random);
    }
    std::vector<void*> blocks(BatchSize);
    for (auto _ : state)
    {
        for (int i = 0; i < BatchSize; ++i)
        {
            blocks[i] = Use(A::Malloc(sizes[i]));
        }
        for (int i : freeOrder)
        {
            A::Free(blocks[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * BatchSize);
}

// A working set that lives on: a random slot is allocated when empty, else freed or (one time
// in four) reallocated. Sizes are mostly small, some medium, a few large.
template <class A> void Mixed(benchmark::State& state)
{
    if (const char* error = A::Load())
    {
        state.SkipWithError(error);
        return;
    }
    struct Op
    {
        int slot;
        uint32_t size;
        bool realloc;
    };
    std::mt19937 random = RandomFor(state);
    std::vector<Op> ops(MixedOps);
    for (Op& op : ops)
    {
        op.slot = std::uniform_int_distribution<int>(0, MixedSlots - 1)(random);
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        op.size = kind < 80   ? RandomSize(random, 16, 256)
                  : kind < 98 ? RandomSize(random, 257, 4096)
                              : RandomSize(random, 4097, 32768);
        op.realloc = std::uniform_int_distribution<int>(0, 3)(random) == 0;
    }
    std::vector<void*> slots(MixedSlots, nullptr);
    for (auto _ : state)
    {
        for (const Op& op : ops)
        {
            void*& block = slots[op.slot];
            if (block == nullptr)
            {
                block = Use(A::Malloc(op.size));
            }
            else if (op.realloc)
            {
                block = Use(A::Realloc(block, op.size));
            }
            else
            {
                A::Free(block);
                block = nullptr;
            }
        }
    }
    for (void* block : slots)
    {
        if (block != nullptr)
        {
            A::Free(block);
        }
    }
    state.SetItemsProcessed(state.iterations() * MixedOps);
}

// Blocks handed from the allocating thread to the freeing one, a batch at a time.
class BatchQueue
{
public:
    void Put(std::vector<void*> batch)
    {
        std::unique_lock<std::mutex> hold(mutex);
        roomy.wait(hold, [this] { return batches.size() < Depth; });
        batches.push_back(std::move(batch));
        filled.notify_one();
    }

    // An empty batch means the end.
    std::vector<void*> Take()
    {
        std::unique_lock<std::mutex> hold(mutex);
        filled.wait(hold, [this] { return !batches.empty(); });
        std::vector<void*> batch = std::move(batches.front());
        batches.erase(batches.begin());
        roomy.notify_one();
        return batch;
    }

private:
    static const size_t Depth = 4;
    std::mutex mutex;
    std::condition_variable filled;
    std::condition_variable roomy;
    std::vector<std::vector<void*>> batches;
};

// One thread allocates batches of small blocks, a second one frees them: every block is freed
// on a thread that did not allocate it. Timed by the wall clock of the allocating thread, which
// can run ahead of the freeing one by a few batches only.
template <class A> void CrossThread(benchmark::State& state)
{
    if (const char* error = A::Load())
    {
        state.SkipWithError(error);
        return;
    }
    std::mt19937 random = RandomFor(state);
    const std::vector<uint32_t> sizes = RandomSizes(random, 16, 256);
    BatchQueue queue;
    std::thread freer(
        [&queue]
        {
            for (std::vector<void*> batch = queue.Take(); !batch.empty(); batch = queue.Take())
            {
                for (void* block : batch)
                {
                    A::Free(block);
                }
            }
        });
    for (auto _ : state)
    {
        std::vector<void*> batch(BatchSize);
        for (int i = 0; i < BatchSize; ++i)
        {
            batch[i] = Use(A::Malloc(sizes[i]));
        }
        queue.Put(std::move(batch));
    }
    queue.Put(std::vector<void*>());
    freer.join();
    state.SetItemsProcessed(state.iterations() * BatchSize);
}

// 1, 2 and 4 threads, and twice the processors when that is more than 4: with more threads than
// processors, a thread holding a lock can lose its processor to one waiting for it.
std::vector<int> ThreadCounts()
{
    std::vector<int> counts = {1, 2, 4};
    const int oversubscribed = 2 * static_cast<int>(std::thread::hardware_concurrency());
    if (oversubscribed > counts.back())
    {
        counts.push_back(oversubscribed);
    }
    return counts;
}

// Names are workload/allocator[/threads:N]; the allocators of one workload run back to back,
// so a change of machine load between them stays small. Several threads are timed by the wall
// clock: their processor time would hide waiting on a lock.
template <class F> void RegisterWorkload(const char* workload, F run, std::vector<int> threadCounts)
{
    for (int threads : threadCounts)
    {
        ForEachAllocator(
            [&](auto allocator)
            {
                using A = decltype(allocator);
                const std::string name = std::string(workload) + "/" + A::Name;
                benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
                    name.c_str(), [run](benchmark::State& state) { run(A(), state); });
                if (threads > 1)
                {
                    registered->Threads(threads);
                }
                if (threads > 1 || std::strcmp(workload, "small_cross") == 0)
                {
                    registered->UseRealTime();
                }
            });
    }
}

void RegisterAll()
{
    const auto pairs = [](uint32_t minSize, uint32_t maxSize, FreeOrder order)
    {
        return [=](auto allocator, benchmark::State& state)
        { Pairs<decltype(allocator)>(state, minSize, maxSize, order); };
    };
    const std::vector<int> threads = ThreadCounts();
    RegisterWorkload("small_lifo", pairs(16, 256, FreeOrder::Lifo), threads);
    RegisterWorkload("small_fifo", pairs(16, 256, FreeOrder::Fifo), threads);
    RegisterWorkload("medium_random", pairs(257, 4096, FreeOrder::Random), threads);
    RegisterWorkload(
        "mixed", [](auto allocator, benchmark::State& state) { Mixed<decltype(allocator)>(state); },
        threads);
    // Two threads of its own: one allocates, one frees.
    RegisterWorkload("small_cross",
                     [](auto allocator, benchmark::State& state)
                     { CrossThread<decltype(allocator)>(state); },
                     {1});
}

// Resident set size of this process in bytes; -1 when unknown.
long long ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 6, "VmRSS:") == 0)
        {
            return std::atoll(line.c_str() + 6) * 1024;
        }
    }
    return -1;
}

template <class A> int Resident()
{
    if (const char* error = A::Load())
    {
        std::fprintf(stderr, "allocator_bench: %s: %s\n", A::Name, error);
        return 1;
    }
    // The pointer array is in place (and resident) before the first reading.
    std::vector<void*> blocks(ResidentBlocks);
    const long long before = ResidentBytes();
    for (void*& block : blocks)
    {
        block = Use(A::Malloc(ResidentBlockSize));
        std::memset(block, 0xA5, ResidentBlockSize);
    }
    const long long after = ResidentBytes();
    if (before < 0 || after < 0)
    {
        std::fputs("allocator_bench: cannot read the resident set size\n", stderr);
        return 1;
    }
    std::printf("%s %lld bytes resident for %d live %u-byte blocks\n", A::Name, after - before,
                ResidentBlocks, ResidentBlockSize);
    for (void* block : blocks)
    {
        A::Free(block);
    }
    return 0;
}

int Resident(const char* name)
{
    int result = -1;
    ForEachAllocator(
        [&](auto allocator)
        {
            using A = decltype(allocator);
            if (std::strcmp(name, A::Name) == 0)
            {
                result = Resident<A>();
            }
        });
    if (result < 0)
    {
        std::fprintf(stderr, "allocator_bench: no allocator named %s\n", name);
        return 1;
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--resident") == 0)
    {
        return Resident(argv[2]);
    }
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

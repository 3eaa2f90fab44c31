// On our hive the benchmark cache is rewritten in one transaction: a reader never finds the key
// gone or an entry half written. (The Windows registry has no transaction of ours: there an
// interrupted rewrite leaves an entry without fingerprint, which PerfCacheTest covers.)

#include "platform/RegistryBatch.h"
#include "plugins/perf/BenchmarkCache.h"
#include "tests/registry/ScratchKeyTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{

using PerfCacheBatchTest = ScratchKeyTest;

TEST_F(PerfCacheBatchTest, AReaderFindsTheOldEntryOrTheNewOneWhileTheCacheIsRewritten)
{
    const Perf::BenchmarkCache cache(HKEY_CURRENT_USER, path + "\\Benchmark");
    const std::string fingerprint = "cpu=Example CPU";
    Perf::PerfFigures figures;
    figures.cpuSingle = 1000;
    figures.cpuAll = 3900;
    figures.memoryBandwidth = 21;
    figures.gpus.push_back({"Example GPU", 9123, 512, 0, 0, std::nullopt, std::nullopt});
    figures.seconds = 0.2;
    ASSERT_TRUE(cache.Write(fingerprint, figures));

    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            Perf::PerfFigures next = figures;
            for (int i = 0; i < 200; ++i)
            {
                next.cpuSingle += 1;
                EXPECT_TRUE(cache.Write(fingerprint, next));
            }
            done = true;
        });
    int reads = 0;
    int failed = 0;
    std::string problem;
    while (!done)
    {
        // The reader's own batch, so its calls see one state of the hive.
        platform::RegistryBatch batch;
        const std::optional<Perf::PerfFigures> read = cache.Read(fingerprint, &problem);
        batch.Commit();
        ++reads;
        if (!read || read->gpus.size() != 1)
        {
            ++failed;
        }
    }
    writer.join();
    EXPECT_EQ(0, failed) << "of " << reads << " reads; " << problem;
}

} // namespace

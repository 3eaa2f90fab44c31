// The benchmark probe's cache, with a stand-in for the measurement that counts its calls and a
// cache key of each test's own (in a private hive on Linux).

#include "plugins/common/BenchSetting.h"
#include "plugins/common/ResultKeys.h"
#include "plugins/perf/PerfProbe.h"
#include "results/ResultDatabase.h"
#include "tests/registry/ScratchKeyTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// What the system and display probes found on a machine with one adapter.
struct Machine
{
    // These three values are the ones the tests vary to imitate changed hardware. They are kept as
    // text because Write stores each result as a string. 17179869184 bytes is 16 GiB.
    std::string memory = "17179869184";
    std::string usable = "8";
    std::string driverVersion = "23.1.0";

    void Write(Detection::IResultDatabase& results) const
    {
        results.AddString(ResultKeys::CpuBrand, "Example CPU");
        results.AddString(ResultKeys::CpuLogicalCores, "8");
        results.AddString(ResultKeys::CpuUsableCores, usable.c_str());
        results.AddString(ResultKeys::MemoryTotal, memory.c_str());
        results.AddString(ResultKeys::DisplayNumAdapters, "1");
        // The two ids equal those of the GPU that `measure` returns, which is how that GPU comes
        // to be credited to adapter 0.
        results.AddString(ResultKeys::AdapterVendorId, "4098", 0);
        results.AddString(ResultKeys::AdapterDeviceId, "29695", 0);
        results.AddString(ResultKeys::AdapterVulkanDriverVersion, driverVersion.c_str(), 0);
    }
};

// GoogleTest builds a new fixture for each test, so `measured` starts at 0 and every test's
// expected counts are its own.
class PerfCacheTest : public ScratchKeyTest
{
protected:
    // Runs the probe as a detection does; returns the results it wrote.
    std::string Detect(const Machine& machine, Perf::BenchMode mode = Perf::BenchMode::Cached)
    {
        // Database and probe are new on every call, so figures can pass from one detection to the
        // next only through the registry key.
        Detection::ResultDatabase results;
        machine.Write(results);
        // std::ref hands over the fixture's own function instead of a copy. The probe ends with
        // this call, so the reference cannot outlive the fixture.
        const Perf::PerfProbe probe(Perf::BenchmarkCache(HKEY_CURRENT_USER, CachePath()),
                                    std::ref(measure), Perf::WorkloadScale::Full);
        probe.Run(&results, mode);
        return PerfKeys(results);
    }

    // Cuts the lines with "perf/" out of the dump and ends each with a newline, so tests can
    // search for a whole line such as "perf/cached\t0\n" without matching a longer value. Returns
    // an empty string if there are none.
    static std::string PerfKeys(const Detection::IResultDatabase& results)
    {
        const std::string dump = results.Dump().c_str();
        std::string perf;
        size_t line = dump.find("perf/");
        while (line != std::string::npos)
        {
            // If the last line has no newline, `end` is npos: substr then takes the rest of the
            // dump, and the next find from npos ends the loop.
            const size_t end = dump.find('\n', line);
            perf += dump.substr(line, end - line) + "\n";
            line = dump.find("perf/", end);
        }
        return perf;
    }

    // The cache replaces its key as a whole, so it gets one below the scratch key.
    std::string CachePath() const { return path + "\\Benchmark"; }

    // Plants one raw value in the cache key, replacing what a detection stored there. The key is
    // created if it does not exist, so this also works before the first Detect.
    void SetValue(const char* name, uint32_t type, const std::string& data)
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, platform::CreateRegistryKey(HKEY_CURRENT_USER, CachePath().c_str(),
                                                             KEY_ALL_ACCESS, &key));
        // The size counts the terminating null and ignores the type: the REG_DWORD "1234" is
        // written as five bytes, not as a four-byte number.
        EXPECT_EQ(ERROR_SUCCESS,
                  platform::SetRegistryValue(key, name, type, data.c_str(),
                                             static_cast<uint32_t>(data.size() + 1)));
        platform::CloseRegistryKey(key);
    }

    int measured = 0;
    std::function<Perf::PerfFigures(const Perf::MachineFacts&, Perf::WorkloadScale)> measure =
        [this](const Perf::MachineFacts&, Perf::WorkloadScale)
    {
        ++measured;
        Perf::PerfFigures figures;
        // The figure tells which measurement it came from: 1000 for the first, 2000 for the
        // second. A result can thus be traced to fresh or cached figures.
        figures.cpuSingle = 1000.0 * measured;
        figures.cpuAll = 3900.5;
        figures.memoryBandwidth = 21.125;
        // No adapter is given here, so the index in "perf/gpu/0/adapter" has to come from the
        // probe's own matching.
        figures.gpus.push_back(
            {"Example GPU", 9123.456, 512.5, 4098, 29695, std::nullopt, std::nullopt});
        figures.seconds = 0.2;
        return figures;
    };
};

TEST_F(PerfCacheTest, ASecondDetectionIsServedFromTheCacheWithoutMeasuring)
{
    const Machine machine;
    const std::string first = Detect(machine);
    EXPECT_EQ(1, measured);
    EXPECT_NE(std::string::npos, first.find("perf/cached\t0\n")) << first;
    EXPECT_NE(std::string::npos, first.find("perf/gpu/0/compute\t9123\n")) << first;
    EXPECT_NE(std::string::npos, first.find("perf/gpu/0/adapter\t0\n")) << first;

    const std::string second = Detect(machine);
    EXPECT_EQ(1, measured);
    std::string expected = first;
    // The two runs may differ in the cached flag alone. 13 is the length of "perf/cached\t0", the
    // tab being one character.
    expected.replace(expected.find("perf/cached\t0"), 13, "perf/cached\t1");
    EXPECT_EQ(expected, second);
}

TEST_F(PerfCacheTest, ChangedHardwareIsMeasuredAgainAndCachedAnew)
{
    // The changes pile up on one machine. After each, the first detection must miss and the second
    // must hit, which shows that the entry was rewritten for the new hardware and not merely
    // rejected.
    const std::function<void(Machine&)> changes[] = {
        [](Machine& m) { m.memory = "34359738368"; },
        [](Machine& m) { m.usable = "4"; },
        [](Machine& m) { m.driverVersion = "23.2.1"; },
    };
    Machine machine;
    Detect(machine);
    int expected = 1;
    for (const auto& change : changes)
    {
        change(machine);
        EXPECT_NE(std::string::npos, Detect(machine).find("perf/cached\t0\n"));
        EXPECT_EQ(++expected, measured);
        EXPECT_NE(std::string::npos, Detect(machine).find("perf/cached\t1\n"));
        EXPECT_EQ(expected, measured);
    }
}

TEST_F(PerfCacheTest, ADamagedEntryIsNeverTrustedAndIsRewritten)
{
    struct Damage
    {
        const char* name;
        uint32_t type;
        const char* data;
    };
    // Each row spoils one value of an otherwise good entry, by its text, its range or its registry
    // type. "1234" would be a fine bandwidth, but REG_DWORD is the wrong type for it.
    const Damage damages[] = {
        {"cpu/single", REG_SZ, "fast"},
        {"cpu/all", REG_SZ, "-3900"},
        {"memory/bandwidth", REG_SZ, "inf"},
        {"seconds", REG_SZ, "0"},
        {"numgpus", REG_SZ, "2"}, // a second GPU whose figures are missing
        {"numgpus", REG_SZ, "4000000000"},
        {"gpu/0/compute", REG_SZ, "12 GFLOPS"},
        {"gpu/0/bandwidth", REG_DWORD, "1234"},
        {"gpu/0/adapter", REG_SZ, "first"},
        {"Fingerprint", REG_BINARY, "cpu=Example CPU"},
    };
    const Machine machine;
    // Leaves an intact entry to damage. Later rows rely on the re-measurement in the row before
    // them to have repaired it, so each detection faces a single fault.
    Detect(machine);
    int expected = 1;
    for (const Damage& damage : damages)
    {
        SetValue(damage.name, damage.type, damage.data);
        EXPECT_NE(std::string::npos, Detect(machine).find("perf/cached\t0\n")) << damage.name;
        EXPECT_EQ(++expected, measured) << damage.name;
        EXPECT_NE(std::string::npos, Detect(machine).find("perf/cached\t1\n")) << damage.name;
    }
}

TEST_F(PerfCacheTest, AnEntryOfOtherHardwareOrWithoutFingerprintIsMeasuredAgain)
{
    const Machine machine;
    // Planted before any detection, so the key holds a figure but no fingerprint.
    SetValue("cpu/single", REG_SZ, "5");
    Detect(machine);
    EXPECT_EQ(1, measured);
    // The figures stored by the detection above stay valid, and only the fingerprint now names
    // another machine.
    SetValue("Fingerprint", REG_SZ, "cpu=Another CPU");
    Detect(machine);
    EXPECT_EQ(2, measured);
}

TEST_F(PerfCacheTest, RebenchMeasuresDespiteTheCacheAndOffWritesNothing)
{
    const Machine machine;
    Detect(machine);
    const std::string rebenched = Detect(machine, Perf::BenchMode::Rebench);
    EXPECT_EQ(2, measured);
    // 2000 is the second measurement's figure. The plain detection further down must find it too,
    // with the count still at 2.
    EXPECT_NE(std::string::npos, rebenched.find("perf/cpu/single\t2000\n")) << rebenched;
    EXPECT_NE(std::string::npos, rebenched.find("perf/cached\t0\n"));
    // The fresh figures replaced the cached ones.
    EXPECT_NE(std::string::npos, Detect(machine).find("perf/cpu/single\t2000\n"));

    // An empty string means that not even perf/cached was written, although a usable entry is in
    // the cache.
    EXPECT_EQ("", Detect(machine, Perf::BenchMode::Off));
    EXPECT_EQ(2, measured);
}

TEST(PerfFigureText, FourSignificantDigitsWithoutExponent)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{123456.7, "123457"}, {9123.456, "9123"}, {45.678, "45.68"},
                 {0.12345, "0.1235"},  {1.0, "1.000"},     {0, "0.000"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.text, Perf::PerfProbe::FigureText(c.value)) << c.value;
    }
}

} // namespace

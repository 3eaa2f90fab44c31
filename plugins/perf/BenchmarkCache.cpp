/*
 * Stores benchmark figures as texts under one registry key and gives them back only for the same
 * hardware fingerprint. Write turns the figures into a list of name and text pairs and passes it
 * to the one function that replaces the key. Read goes through a reader that remembers the first
 * bad value, so the code can fetch several values in a row and ask once whether all were good.
 * Names and text forms must agree on both sides: a value renamed in Write alone makes Read report
 * damage.
 */
#include "plugins/perf/BenchmarkCache.h"

#include "common/src/base/FormatString.h"
#include "platform/RegistryBatch.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Perf
{

namespace
{

// Used by both Read and Write, so the name cannot drift apart between them.
const char* const FingerprintValue = "Fingerprint";
// More GPUs than any machine has: a count above it is damage, not hardware.
const unsigned long MaxGpus = 64;
// Bounds the adapter index kept with each GPU, not the number of GPUs.
const unsigned long MaxAdapters = 64;

using CacheValues = std::vector<std::pair<std::string, std::string>>;

// The one place the cache is written: it replaces the key as a whole in one batch, so on our
// hive another reader sees the old entry or the new one and a failure leaves the old one. The
// Windows registry has no such transaction: there the fingerprint comes last, and an
// interrupted write leaves an entry without one, which is never trusted.
bool StoreCacheValues(HKEY root, const std::string& keyPath, const CacheValues& values)
{
    // Opened before the deletion, so that a rollback covers the deletion as well.
    platform::RegistryBatch batch;
    const long deleted = platform::DeleteRegistryTree(root, keyPath.c_str());
    // A missing key is the normal state before the first write and not a failure.
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND)
    {
        return false;
    }
    HKEY key = nullptr;
    // The key starts empty, so after a change from two GPUs to one no "gpu/1/" values are left
    // over.
    if (platform::CreateRegistryKey(root, keyPath.c_str(), KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    {
        return false;
    }
    bool stored = true;
    for (const auto& value : values)
    {
        // After the first failure the remaining values are skipped. The size counts the
        // terminating zero, which the reader demands at the end of the data.
        stored = stored && platform::SetRegistryValue(
                               key, value.first.c_str(), REG_SZ, value.second.c_str(),
                               static_cast<uint32_t>(value.second.size() + 1)) == ERROR_SUCCESS;
    }
    platform::CloseRegistryKey(key);
    // Without Commit the batch rolls back what was done, keeping the old entry.
    return stored && batch.Commit() == ERROR_SUCCESS;
}

// Exact, so a figure read back is the figure measured.
std::string NumberText(double value)
{
    // Seventeen significant digits identify every double: 0.1 is written as 0.10000000000000001
    // and reads back as the same value.
    return vek::FormatString("%.17g", value).c_str();
}

// Reads the values of one open key, noting the first that is missing or malformed.
class EntryReader
{
public:
    explicit EntryReader(HKEY key) : key(key) {}

    // Asks twice, first for type and size, then for the data. An empty string is also what a
    // failed read returns, so only Failure() tells the two apart.
    std::string Text(const std::string& name)
    {
        uint32_t type = 0;
        uint32_t size = 0;
        if (platform::QueryRegistryValue(key, name.c_str(), &type, nullptr, &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ || size == 0)
        {
            Fail(name, "is missing or not a text");
            return std::string();
        }
        std::vector<char> data(size);
        if (platform::QueryRegistryValue(key, name.c_str(), &type, data.data(), &size) !=
                ERROR_SUCCESS ||
            data[size - 1] != '\0')
        {
            Fail(name, "cannot be read as a text");
            return std::string();
        }
        // Built from the pointer, so the text ends at its first zero byte and the terminator is
        // not part of it.
        return std::string(data.data());
    }

    double Positive(const std::string& name)
    {
        const std::string text = Text(name);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // An empty text must be refused by itself, since strtod then stops at once on the
        // terminator. strtod also accepts "inf" and "nan", and a NaN would pass the comparison
        // with zero, hence isfinite. Trailing characters, as in "12abc", leave end before the
        // terminator.
        if (failure.empty() &&
            (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0))
        {
            Fail(name, "is not a positive number");
        }
        // Returned even when it was refused, so callers have to check Failure() before they use
        // it.
        return value;
    }

    unsigned long Count(const std::string& name)
    {
        const std::string text = Text(name);
        char* end = nullptr;
        const unsigned long value = std::strtoul(text.c_str(), &end, 10);
        // strtoul accepts a minus sign and wraps "-1" to the largest value, so the sign is refused
        // outright. A number too large for the type comes back as the maximum and exceeds the
        // limit. Zero is a valid count.
        if (failure.empty() && (text.empty() || text[0] == '-' || *end != '\0' || value > MaxGpus))
        {
            Fail(name, "is not a count of GPUs");
        }
        return value;
    }

    // A display adapter's index; an empty text is none.
    std::optional<uint32_t> AdapterIndex(const std::string& name)
    {
        const std::string text = Text(name);
        // Also true after a failed read; the recorded failure then keeps the entry from being
        // used.
        if (text.empty())
        {
            return std::nullopt;
        }
        char* end = nullptr;
        const unsigned long value = std::strtoul(text.c_str(), &end, 10);
        if (failure.empty() && (text[0] == '-' || *end != '\0' || value > MaxAdapters))
        {
            Fail(name, "is not the index of a display adapter");
        }
        // An accepted value is at most 64, so the narrower type loses nothing.
        return static_cast<uint32_t>(value);
    }

    const std::string& Failure() const { return failure; }

private:
    void Fail(const std::string& name, const char* what)
    {
        // Keeps the first failure, so the message names the value where the trouble began.
        if (failure.empty())
        {
            failure = "its value " + name + " " + what;
        }
    }

    HKEY key;
    std::string failure;
};

} // namespace

BenchmarkCache::BenchmarkCache(HKEY root, std::string keyPath)
    : root(root), keyPath(std::move(keyPath))
{
}

std::optional<PerfFigures> BenchmarkCache::Read(const std::string& fingerprint,
                                                std::string* problem) const
{
    HKEY key = nullptr;
    // Whatever the reason the key does not open, this counts as no entry, and the problem text is
    // left untouched.
    if (platform::OpenRegistryKey(root, keyPath.c_str(), KEY_READ, &key) != ERROR_SUCCESS)
    {
        return std::nullopt;
    }
    EntryReader reader(key);
    const std::string stored = reader.Text(FingerprintValue);
    PerfFigures figures;
    // Figures of other hardware are not even read, so damage among them is not reported.
    const bool sameHardware = reader.Failure().empty() && stored == fingerprint;
    if (sameHardware)
    {
        figures.cpuSingle = reader.Positive("cpu/single");
        figures.cpuAll = reader.Positive("cpu/all");
        figures.memoryBandwidth = reader.Positive("memory/bandwidth");
        figures.seconds = reader.Positive("seconds");
        const unsigned long gpus = reader.Count("numgpus");
        // The check for failures also guards the bound: a refused count is still returned, and
        // without the check a damaged "1000000" would start the loop.
        for (unsigned long i = 0; i < gpus && reader.Failure().empty(); ++i)
        {
            const std::string prefix = "gpu/" + std::to_string(i) + "/";
            GpuFigures gpu;
            gpu.name = reader.Text(prefix + "name");
            gpu.compute = reader.Positive(prefix + "compute");
            gpu.bandwidth = reader.Positive(prefix + "bandwidth");
            gpu.adapter = reader.AdapterIndex(prefix + "adapter");
            figures.gpus.push_back(gpu);
        }
    }
    // Closed before the outcomes part, so every return below leaves no open key.
    platform::CloseRegistryKey(key);
    // Must come before the hardware check: a missing fingerprint makes that comparison false too,
    // and would otherwise pass for other hardware without a message.
    if (!reader.Failure().empty())
    {
        *problem = vek::FormatString("The benchmark cache %s is damaged (%s); it is not trusted, "
                                     "and the benchmark runs and rewrites it.",
                                     Name().c_str(), reader.Failure().c_str())
                       .c_str();
        return std::nullopt;
    }
    if (!sameHardware)
    {
        return std::nullopt;
    }
    return figures;
}

bool BenchmarkCache::Write(const std::string& fingerprint, const PerfFigures& figures) const
{
    CacheValues values = {{"cpu/single", NumberText(figures.cpuSingle)},
                          {"cpu/all", NumberText(figures.cpuAll)},
                          {"memory/bandwidth", NumberText(figures.memoryBandwidth)},
                          {"seconds", NumberText(figures.seconds)},
                          {"numgpus", std::to_string(figures.gpus.size())}};
    for (size_t i = 0; i < figures.gpus.size(); ++i)
    {
        const std::string prefix = "gpu/" + std::to_string(i) + "/";
        values.push_back({prefix + "name", figures.gpus[i].name});
        values.push_back({prefix + "compute", NumberText(figures.gpus[i].compute)});
        values.push_back({prefix + "bandwidth", NumberText(figures.gpus[i].bandwidth)});
        const std::optional<uint32_t> adapter = figures.gpus[i].adapter;
        // No adapter is written as an empty text rather than left out, because the reader takes a
        // missing value for damage.
        values.push_back({prefix + "adapter", adapter ? std::to_string(*adapter) : std::string()});
    }
    // Must stay last in the list, since the values are written in this order and an interrupted
    // write is recognised by the missing fingerprint.
    values.push_back({FingerprintValue, fingerprint});
    return StoreCacheValues(root, keyPath, values);
}

std::string BenchmarkCache::Name() const
{
    // Any root other than HKEY_LOCAL_MACHINE is shown as HKCU.
    const char* rootName = root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCU";
    return std::string(rootName) + "\\" + keyPath;
}

} // namespace Perf

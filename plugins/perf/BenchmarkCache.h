#pragma once

#include "platform/Registry.h"
#include "plugins/perf/PerfFigures.h"

#include <optional>
#include <string>

namespace Perf
{

// The benchmark's figures kept in the registry with the hardware fingerprint they were
// measured on: one key, whose values are the fingerprint ("Fingerprint") and the figures as
// texts named after their result keys below perf/ ("cpu/single", "gpu/0/compute"...).
class BenchmarkCache
{
public:
    // The key `keyPath` below `root`, e.g. HKEY_CURRENT_USER and "Software\hwprobe\Benchmark".
    BenchmarkCache(HKEY root, std::string keyPath);

    // The figures kept for `fingerprint`; none when the key is missing, was made for other
    // hardware, or is damaged (a value missing, of another type, or not a positive number).
    // A damaged entry is never trusted: `problem` then receives a sentence naming the key and
    // the value.
    std::optional<PerfFigures> Read(const std::string& fingerprint, std::string* problem) const;

    // Replaces whatever the key held with `figures` and `fingerprint`; false when the
    // registry refused.
    bool Write(const std::string& fingerprint, const PerfFigures& figures) const;

    // "HKCU\Software\hwprobe\Benchmark", for messages.
    std::string Name() const;

private:
    HKEY root;
    std::string keyPath;
};

} // namespace Perf

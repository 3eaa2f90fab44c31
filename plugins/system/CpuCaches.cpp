#include "plugins/system/CpuCaches.h"

#include "plugins/common/ResultKeys.h"

#include <set>

namespace SystemProbe
{

namespace
{

uint32_t Bits(uint32_t value, unsigned int low, unsigned int high)
{
    return (value >> low) & ((2u << (high - low)) - 1);
}

// Leaf 4 and AMD's 0x8000001D share one layout: a subleaf per cache until the type is 0.
std::vector<CpuCache> DeterministicCaches(const CpuidSource& cpuid, uint32_t leaf)
{
    std::vector<CpuCache> caches;
    // Processors describe a handful of caches; the bound keeps a broken answer finite.
    for (uint32_t subleaf = 0; subleaf < 16; ++subleaf)
    {
        const CpuidRegisters r = cpuid.Leaf(leaf, subleaf);
        const uint32_t type = Bits(r.eax, 0, 4);
        if (type == 0)
        {
            break;
        }
        if (type > 3)
        {
            continue;
        }
        CpuCache cache;
        cache.level = Bits(r.eax, 5, 7);
        cache.kind =
            type == 1 ? CacheKind::Data : (type == 2 ? CacheKind::Instruction : CacheKind::Unified);
        cache.lineSize = Bits(r.ebx, 0, 11) + 1;
        const uint64_t partitions = Bits(r.ebx, 12, 21) + 1;
        const uint64_t ways = Bits(r.ebx, 22, 31) + 1;
        const uint64_t sets = static_cast<uint64_t>(r.ecx) + 1;
        const uint64_t bytesPerSet = ways * partitions * cache.lineSize;
        if (bytesPerSet > 0xffffffffull / sets)
        {
            continue; // no cache is that large: a broken answer
        }
        cache.size = bytesPerSet * sets;
        cache.sharedBy = Bits(r.eax, 14, 25) + 1;
        caches.push_back(cache);
    }
    return caches;
}

// AMD's older leaves: sizes and line sizes, nothing on sharing. A level whose size or
// associativity is zero is absent; associativity 9 says that only leaf 0x8000001D describes
// the level, and hypervisors that hide that leaf leave a size here that is no guest's (a whole
// host's third level), so such a level is unknown.
std::vector<CpuCache> AmdLegacyCaches(const CpuidSource& cpuid)
{
    std::vector<CpuCache> caches;
    const auto add = [&caches](uint32_t level, CacheKind kind, uint64_t size, uint32_t line)
    {
        if (size != 0)
        {
            caches.push_back({level, kind, size, line, 0});
        }
    };
    const CpuidRegisters l1 = cpuid.Leaf(0x80000005);
    add(1, CacheKind::Data, Bits(l1.ecx, 24, 31) * 1024ull, Bits(l1.ecx, 0, 7));
    add(1, CacheKind::Instruction, Bits(l1.edx, 24, 31) * 1024ull, Bits(l1.edx, 0, 7));
    const CpuidRegisters l2l3 = cpuid.Leaf(0x80000006);
    const uint32_t absent = 0;
    const uint32_t describedElsewhere = 9;
    const uint32_t l2Ways = Bits(l2l3.ecx, 12, 15);
    const uint32_t l3Ways = Bits(l2l3.edx, 12, 15);
    if (l2Ways != absent && l2Ways != describedElsewhere)
    {
        add(2, CacheKind::Unified, Bits(l2l3.ecx, 16, 31) * 1024ull, Bits(l2l3.ecx, 0, 7));
    }
    if (l3Ways != absent && l3Ways != describedElsewhere)
    {
        add(3, CacheKind::Unified, Bits(l2l3.edx, 18, 31) * 512ull * 1024, Bits(l2l3.edx, 0, 7));
    }
    return caches;
}

const char* KindName(CacheKind kind)
{
    switch (kind)
    {
    case CacheKind::Data:
        return "data";
    case CacheKind::Instruction:
        return "instruction";
    default:
        return "unified";
    }
}

} // namespace

CacheReport ReadCpuidCaches(const CpuidSource& cpuid)
{
    const std::string vendor = cpuid.ProcessorVendor();
    if (vendor != "AuthenticAMD" && vendor != "HygonGenuine")
    {
        return {DeterministicCaches(cpuid, 4), "CPUID leaf 4"};
    }
    const uint32_t topologyExtensions = 1u << 22;
    if ((cpuid.Leaf(0x80000001).ecx & topologyExtensions) != 0)
    {
        CacheReport report{DeterministicCaches(cpuid, 0x8000001d), "CPUID leaf 0x8000001D"};
        if (!report.caches.empty())
        {
            return report;
        }
    }
    return {AmdLegacyCaches(cpuid), "CPUID leaves 0x80000005 and 0x80000006"};
}

void AddCaches(const std::vector<CpuCache>& caches, Detection::IResultDatabase* db)
{
    std::set<uint32_t> levels;
    for (const CpuCache& cache : caches)
    {
        // The keys hold 32 bits; no cache is that large.
        if (cache.size == 0 || cache.size > 0xffffffffull)
        {
            continue;
        }
        const int level = static_cast<int>(cache.level);
        const char* kind = KindName(cache.kind);
        const auto size = static_cast<uint32_t>(cache.size);
        db->AddULong(ResultKeys::CpuCacheKindSize, size, level, kind);
        if (cache.lineSize != 0)
        {
            db->AddULong(ResultKeys::CpuCacheKindLineSize, cache.lineSize, level, kind);
        }
        if (cache.sharedBy != 0)
        {
            db->AddULong(ResultKeys::CpuCacheKindSharedBy, cache.sharedBy, level, kind);
        }
        if (cache.kind != CacheKind::Instruction && levels.insert(cache.level).second)
        {
            db->AddULong(ResultKeys::CpuCacheSize, size, level);
        }
    }
}

} // namespace SystemProbe

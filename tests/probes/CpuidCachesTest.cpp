// The caches CPUID describes, for processors this machine is not: leaf 4, AMD's 0x8000001D, and
// answers no processor gives. (This machine's own kind, AMD's older leaves under a hypervisor,
// is the cloudvm fixture.)

#include "plugins/system/CpuCaches.h"
#include "plugins/system/CpuidTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using SystemProbe::CacheKind;
using SystemProbe::CpuCache;
using SystemProbe::CpuidTable;

using Row = std::tuple<uint32_t, CacheKind, uint64_t, uint32_t, uint32_t>;

// Flattens each cache into a tuple, which brings its own equality, and keeps the order of the
// report: a case must list its rows in the order the reader finds them.
std::vector<Row> Rows(const std::vector<CpuCache>& caches)
{
    std::vector<Row> rows;
    for (const CpuCache& c : caches)
    {
        rows.emplace_back(c.level, c.kind, c.size, c.lineSize, c.sharedBy);
    }
    return rows;
}

// Leaf, subleaf, then EAX, EBX, ECX and EDX, all in hex. EAX of leaf 0 is the highest leaf, here
// 0x20, so leaf 4 counts as answered.
const char intelVendor[] = "00000000 0 00000020 756e6547 6c65746e 49656e69\n";
// The second line gives the highest extended leaf, 0x80000021, which puts 0x80000005, 0x80000006
// and 0x8000001D in range.
const char amdVendor[] = "00000000 0 00000010 68747541 444d4163 69746e65\n"
                         "80000000 0 80000021 68747541 444d4163 69746e65\n";

struct Case
{
    const char* name;
    std::string table;
    std::vector<Row> expected;
    // The leaf consulted, expected even where it yields no cache.
    const char* source;
};

TEST(CpuidCachesTest, CachesOfEachLeafLayout)
{
    // The first Intel row: EBX 02c0003f holds 12 ways, 1 partition and 64-byte lines, each stored
    // less one, and ECX 3f means 64 sets, so 12 x 64 x 64 = 49152; EAX bits 14 to 25 hold 1, so
    // two threads share it. The oversized entry multiplies to exactly 2^64, which would wrap to 0.
    // For AMD, bit 22 of ECX in 0x80000001 announces the topology extensions. The older leaves
    // state no sharing, hence the 0 in their rows.
    const Case cases[] = {
        {"Intel: ways x partitions x line x sets, sharing from EAX",
         std::string(intelVendor) + "00000004 0 00004121 02c0003f 0000003f 00000000\n"
                                    "00000004 1 00004122 01c0003f 0000003f 00000000\n"
                                    "00000004 2 00004143 0240003f 000007ff 00000000\n"
                                    "00000004 3 0007c163 02c0003f 00009fff 00000006\n",
         {Row{1, CacheKind::Data, 49152, 64, 2}, Row{1, CacheKind::Instruction, 32768, 64, 2},
          Row{2, CacheKind::Unified, 1310720, 64, 2}, Row{3, CacheKind::Unified, 31457280, 64, 32}},
         "CPUID leaf 4"},
        {"a processor whose highest leaf is below 4 repeats another leaf there",
         "00000000 0 00000002 756e6547 6c65746e 49656e69\n"
         "00000004 0 00004121 02c0003f 0000003f 00000000\n",
         {},
         "CPUID leaf 4"},
        {"a size beyond 64 bits is no cache",
         std::string(intelVendor) + "00000004 0 ffffffe1 ffffffff ffffffff 00000000\n",
         {},
         "CPUID leaf 4"},
        {"AMD with topology extensions: 0x8000001D before the older leaves",
         std::string(amdVendor) + "80000001 0 00a20f12 20000000 00400000 00000000\n"
                                  "8000001d 0 00004121 01c0003f 0000003f 00000000\n"
                                  "8000001d 1 0003c163 03c0003f 00007fff 00000001\n"
                                  "80000005 0 ff40ff40 ff40ff40 20080140 20080140\n",
         {Row{1, CacheKind::Data, 32768, 64, 2}, Row{3, CacheKind::Unified, 33554432, 64, 16}},
         "CPUID leaf 0x8000001D"},
        {"AMD without them: the older leaves; associativity 0 is no cache",
         std::string(amdVendor) + "80000005 0 ff40ff40 ff40ff40 40020140 40020140\n"
                                  "80000006 0 00000000 00000000 02000140 00000000\n",
         {Row{1, CacheKind::Data, 65536, 64, 0}, Row{1, CacheKind::Instruction, 65536, 64, 0}},
         "CPUID leaves 0x80000005 and 0x80000006"},
    };
    for (const Case& c : cases)
    {
        const SystemProbe::CacheReport report = SystemProbe::ReadCpuidCaches(CpuidTable(c.table));
        EXPECT_EQ(c.expected, Rows(report.caches)) << c.name;
        EXPECT_EQ(c.source, report.source) << c.name;
    }
}

TEST(CpuidCachesTest, TableRefusesLinesThatAreNoAnswers)
{
    // In turn: a register too few, one too many, a word that is not hex, and 2^32, one more than a
    // register holds.
    for (const char* line : {"4 0 1 2 3", "4 0 1 2 3 4 5", "4 0 1 2 3 x", "4 0 1 2 3 100000000"})
    {
        EXPECT_THROW(CpuidTable(std::string("# comment\n") + line), std::invalid_argument) << line;
    }
    // Comments and blank lines are skipped, so a table of nothing else is valid but empty, not an
    // error.
    EXPECT_FALSE(CpuidTable("# no answers\n\n").Available());
}

} // namespace

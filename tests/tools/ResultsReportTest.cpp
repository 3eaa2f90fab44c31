/*
 * Compares the whole report of a small ResultDatabase with its expected text, so that order,
 * indentation and escapes are checked together.
 */
#include "tools/hwprobe/ResultsReport.h"

#include <gtest/gtest.h>

namespace
{

TEST(ResultsReport, ShowsTheKeyPathsAsATreeWithTheirValuesOnOneLine)
{
    Detection::ResultDatabase results;
    EXPECT_EQ("", ResultsAsReport(results));

    results.AddString("system/os/name", "Debian");
    results.AddString("system/cpu/features", "sse2");
    results.AddString("system/cpu/features", "avx2");
    results.AddULong("system/cpu/logicalcores", 8);
    // This key holds a value and is also the parent of width, so its line shows both roles. It is
    // added after the system keys but printed before them: names come out sorted, while one key's
    // values keep the order they were added in.
    results.AddULong("directx/d3dadapter/%d/modes", 2, 0);
    results.AddULong("directx/d3dadapter/%d/modes/width", 640, 0);
    results.AddString("directx/numd3dadapters", "line\nbreak\ttab\x01");
    results.AddString("top", "");

    EXPECT_EQ("directx\n"
              "  d3dadapter\n"
              "    0\n"
              "      modes: 2\n"
              "        width: 640\n"
              "  numd3dadapters: line\\nbreak\\ttab\\x01\n"
              "system\n"
              "  cpu\n"
              "    features: sse2, avx2\n"
              "    logicalcores: 8\n"
              "  os\n"
              "    name: Debian\n"
              "top: \n",
              ResultsAsReport(results));
}

} // namespace

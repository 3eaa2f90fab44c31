/*
 * Checks that text written to a debugger stream comes out complete and in order, however it is
 * split on the way. The stream gathers characters in its buffer and emits 1023 at a time, and the
 * capture records each emission as one string. Text short of a full buffer stays pending until a
 * flush or destruction, so the tests flush and then join the pieces before comparing.
 */
#include "common/src/base/DebuggerStream.h"
#include "common/src/base/DebuggerStreamBuffer.h"
#include "common/src/base/memory/AllocatorStatistics.h"
#include "platform/Debugger.h"
#include "tests/base/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

class DebuggerStreamTest : public testing::Test
{
protected:
    // Declared first, so it is destroyed last: whatever the stream or buffer emits while being
    // destroyed still reaches a live capture.
    ReportCapture capture;
    vek::DebuggerStreamBuffer buffer;
    vek::DebuggerStream stream{&buffer};
};

TEST_F(DebuggerStreamTest, EmitsEveryFullBuffer)
{
    // An emission happens as soon as the buffer holds 1023 characters, not when the next one
    // arrives. So 1023 leaves nothing pending, and 2500 gives two full pieces and 2500 - 2 * 1023
    // = 454 pending.
    const struct
    {
        size_t length;
        std::vector<size_t> emitted; // lengths of the emissions during the write
        size_t pending;
    } cases[] = {
        {1022, {}, 1022},
        {1023, {1023}, 0},
        {2500, {1023, 1023}, 454},
    };
    for (const auto& c : cases)
    {
        capture.outputs.clear();
        std::string text;
        for (size_t i = 0; i < c.length; ++i)
        {
            // The running alphabet makes lost or swapped pieces visible: 1023 is not a multiple of
            // 26, so the second piece starts with 'j' rather than 'a'.
            text += static_cast<char>('a' + i % 26);
        }
        EXPECT_EQ(c.length, stream.Write(text.data(), static_cast<std::uint32_t>(c.length)));
        ASSERT_EQ(c.emitted.size(), capture.outputs.size()) << c.length;
        std::string all;
        for (size_t i = 0; i < c.emitted.size(); ++i)
        {
            EXPECT_EQ(c.emitted[i], capture.outputs[i].size());
            all += capture.outputs[i];
        }
        stream.FlushPending();
        // The flush adds exactly one output even when nothing is pending; after 1023 characters it
        // is an empty string.
        ASSERT_EQ(c.emitted.size() + 1, capture.outputs.size());
        EXPECT_EQ(c.pending, capture.outputs.back().size());
        all += capture.outputs.back();
        EXPECT_EQ(text, all);
    }
}

TEST_F(DebuggerStreamTest, PrintCutsAt2047Characters)
{
    const std::string longText(3000, 'p');
    // The result counts the characters kept, not the 3000 asked for. They exceed two full buffers
    // by one, hence the joining below.
    EXPECT_EQ(2047u, stream.Print("%s", longText.c_str()));
    EXPECT_EQ(0u, stream.Print("%s", ""));
    stream.FlushPending();
    std::string all;
    for (const std::string& output : capture.outputs)
    {
        all += output;
    }
    EXPECT_EQ(std::string(2047, 'p'), all);
}

TEST_F(DebuggerStreamTest, DestructionFlushesWhatIsPending)
{
    {
        // Declared before the stream that points to it, so the buffer outlives the stream when the
        // scope ends.
        vek::DebuggerStreamBuffer ownBuffer;
        vek::DebuggerStream own(&ownBuffer);
        own.Print("leak at 0x%08X\r\n", 0x1000u);
        EXPECT_TRUE(capture.outputs.empty());
    }
    ASSERT_EQ(1u, capture.outputs.size());
    EXPECT_EQ("leak at 0x00001000\r\n", capture.outputs[0]);
}

TEST_F(DebuggerStreamTest, StatisticsTableRows)
{
    // The values are positional, peaks first; the expected row shows which is which. Page sizes
    // are derived from page counts at 4096 bytes each: 2 gives 8192 and 11 gives 45056.
    vek::AllocatorStatistics statistics = {12, 11, 10, 9, 8, 1, 2, 3, 4, 5};
    vek::AllocatorStatistics::PrintHeader(stream, "Pool Size");
    statistics.PrintRow(stream, "16");
    // A null label drops the padded first column but keeps the tab after it.
    statistics.PrintRow(stream, nullptr);
    stream.FlushPending();
    ASSERT_EQ(1u, capture.outputs.size());
    EXPECT_EQ("Pool Size      \tCurr. nbr alloc\t Curr. req size\tCurr. used size\tCurr. nbr "
              "pages\t Curr page size\tCurr. nbr pages full\t Peak nbr alloc\t  Peak req "
              "size\t Peak used size\t Peak nbr pages\t Peak page size\t Peak nbr pages full\r\n"
              "16             \t              3\t              4\t              5\t             "
              " 2\t           8192\t                   1\t             10\t              9\t    "
              "          8\t             11\t          45056\t                  12\r\n"
              "\t              3\t              4\t              5\t              2\t           "
              "8192\t                   1\t             10\t              9\t              8\t   "
              "          11\t          45056\t                  12\r\n",
              capture.outputs[0]);
}

// An allocator's dump and a warning may write at once, under different locks: every line
// still arrives whole, in each writer's order, and nothing is lost.
TEST_F(DebuggerStreamTest, WritersOnSeveralThreadsKeepTheirLinesWhole)
{
    const int Lines = 1500;
    const char* names[] = {"dump", "warning"};
    std::vector<std::thread> writers;
    for (const char* name : names)
    {
        writers.emplace_back(
            [this, name]
            {
                for (int i = 0; i < Lines; ++i)
                {
                    stream.Print("%s line %04d\r\n", name, i);
                    // Flushing now and then makes emissions end at arbitrary points, also in the
                    // middle of the other writer's work.
                    if (i % 100 == 0)
                    {
                        stream.FlushPending();
                    }
                }
            });
    }
    for (std::thread& writer : writers)
    {
        // The outputs may be read only after both writers have finished.
        writer.join();
    }
    stream.FlushPending();
    std::string all;
    for (const std::string& output : capture.outputs)
    {
        all += output;
    }
    std::map<std::string, int> next;
    std::istringstream lines(all);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
    {
        char name[16] = {};
        int number = -1;
        ASSERT_EQ(2, std::sscanf(line.c_str(), "%15s line %d\r", name, &number)) << line;
        // A new name starts at 0 in the map, so each writer's numbers must run 0, 1, 2 and so on
        // without gap or repeat, however the two interleave.
        ASSERT_EQ(next[name]++, number) << line;
    }
    EXPECT_EQ(2 * Lines, count);
}

TEST(Debugger, BreakingWithoutADebuggerCarriesOn)
{
    // Tests do not run under a debugger; a break without one would end this process.
    ASSERT_FALSE(platform::IsDebuggerAttached());
    platform::BreakIntoDebugger();
    SUCCEED() << "still running";
}

} // namespace

/*
 * Writes real log files into the test temp directory and compares what comes back with the
 * expected text. Each output that succeeds in opening its file lives in an inner scope, so it is
 * destroyed before the file is read. The fixture owns one path and removes the file after each of
 * its tests, so no test sees another's text.
 */
#include "log/FileLogOutput.h"
#include "log/LogLevel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// The file's text with line ends as written (text mode writes CR LF on Windows).
std::string ReadText(const std::string& path)
{
    // Binary mode stops the stream from translating line ends itself; the loop drops each CR, so
    // one expected text fits every platform. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string text;
    for (char c : content.str())
    {
        if (c != '\r')
        {
            text += c;
        }
    }
    return text;
}

// Leaves out the line end, which makes the result fit a substring search. Text beyond 255
// characters is cut.
std::string ExpectedLine(time_t when, const char* category, const char* text)
{
    const struct tm* local = std::localtime(&when);
    char line[256];
    std::snprintf(line, sizeof(line), "[%d:%d:%d] -%s- %s", local->tm_hour, local->tm_min,
                  local->tm_sec, category, text);
    return line;
}

class FileLogOutputTest : public ::testing::Test
{
protected:
    void TearDown() override { std::remove(path.c_str()); }

    const std::string path = ::testing::TempDir() + "hwprobe-file-log-test.log";
};

TEST_F(FileLogOutputTest, WritesOneUnpaddedLinePerMessageWhateverTheLevel)
{
    // 14:03:09 local time shows the unpadded fields.
    struct tm moment = {};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 0;
    moment.tm_mday = 5;
    moment.tm_hour = 14;
    moment.tm_min = 3;
    moment.tm_sec = 9;
    // A negative value lets mktime decide whether daylight saving applies, so localtime gives back
    // 14:03:09 in the local zone.
    moment.tm_isdst = -1;
    const time_t when = std::mktime(&moment);
    {
        FileLogOutput output(path.c_str(), "w+t");
        output.Write(Log::LevelInfo, "Detection::Application", &when, "Running tests...");
        // The percent sign must arrive unchanged, which shows that the text is not used as a
        // format.
        output.Write(Log::LevelError, "Detection::Application", &when, "100% done");
    }
    EXPECT_EQ("[14:3:9] -Detection::Application- Running tests...\n"
              "[14:3:9] -Detection::Application- 100% done\n",
              ReadText(path));
}

TEST_F(FileLogOutputTest, TruncatesAnEarlierLogOnOpen)
{
    const time_t when = std::time(nullptr);
    {
        FileLogOutput output(path.c_str(), "w+t");
        output.Write(Log::LevelInfo, "C", &when, "first run");
    }
    {
        FileLogOutput output(path.c_str(), "w+t");
        output.Write(Log::LevelInfo, "C", &when, "second run");
    }
    const std::string text = ReadText(path);
    EXPECT_EQ(std::string::npos, text.find("first run"));
    EXPECT_NE(std::string::npos, text.find(ExpectedLine(when, "C", "second run")));
}

TEST(FileLogOutput, WritesNothingWhenThePathCannotBeOpened)
{
    const std::string missing = ::testing::TempDir() + "no-such-dir-hwprobe/x/log.txt";
    const time_t when = std::time(nullptr);
    // The mode would create a missing file but not its missing directories, so the open fails and
    // Write has to cope without one.
    FileLogOutput output(missing.c_str(), "w+t");
    output.Write(Log::LevelInfo, "C", &when, "lost");
    EXPECT_FALSE(std::ifstream(missing).good());
}

} // namespace

/*
 * Checks directory listing by wildcard and the path helpers against scenario folders on disk.
 * ScenarioDirectory builds a folder's path from the compiled-in root and leaves a separator at the
 * end, so the tests append file names directly.
 */
#include "platform/Directory.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

std::string ScenarioDirectory(const std::string& name)
{
    std::string path = std::string(HWPROBE_SCENARIO_DIR) + "/" + name + "/";
    std::replace(path.begin(), path.end(), '/', platform::PathSeparator());
    return path;
}

// Byte order, so capitals come first: "B.tst", "C.TST", "a.tst". The expected names must be given
// in that order.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ListDirectoryTest, MatchesWildcardsWithoutRegardToCase)
{
    const std::string listing = ScenarioDirectory("listing");
    const struct
    {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.tst", {"B.tst", "C.TST", "a.tst", "ab.tst"}},
        {"?.TST", {"B.tst", "C.TST", "a.tst"}},
        {"A*.t?t", {"a.tst", "ab.tst"}},
        {"*", {".", "..", "B.tst", "C.TST", "a.tst", "ab.tst", "notes.txt"}},
        {"*.intr", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(c.names, Sorted(platform::ListDirectory(listing, c.pattern)));
    }
    // A folder that does not exist gives an empty result, not an exception.
    EXPECT_TRUE(platform::ListDirectory(ScenarioDirectory("no-such-folder"), "*").empty());
}

TEST(ListDirectoryTest, ListsByNameCaseInsensitively)
{
    // Compared unsorted, because the order itself is under test: ignoring case, "ab.tst" comes
    // before "B.tst".
    EXPECT_EQ((std::vector<std::string>{"a.tst", "ab.tst", "B.tst", "C.TST"}),
              platform::ListDirectory(ScenarioDirectory("listing"), "*.tst"));
}

TEST(DirectoryPathTest, TellsDirectoriesAndLastComponents)
{
    const std::string walk = ScenarioDirectory("walk");
    EXPECT_TRUE(platform::IsDirectory(walk + "A"));
    EXPECT_FALSE(platform::IsDirectory(walk + "one.tst"));
    EXPECT_FALSE(platform::IsDirectory(walk + "missing"));
    EXPECT_EQ("one.tst", platform::LastPathComponent(walk + "one.tst"));
    // Going into deeper and back up by ".." leads to the same folder as b, spelled differently.
    EXPECT_EQ(platform::DirectoryIdentity(walk + "b"),
              platform::DirectoryIdentity(ScenarioDirectory("walk/b/deeper") + ".."));
    EXPECT_NE(platform::DirectoryIdentity(walk + "b"), platform::DirectoryIdentity(walk + "A"));
}

} // namespace

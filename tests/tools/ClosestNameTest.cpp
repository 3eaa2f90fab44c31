#include "tools/hwprobe/ClosestName.h"

#include <gtest/gtest.h>

namespace
{

const std::vector<std::string> Subcommands = {"detect", "plugins", "config"};
const std::vector<std::string> Options = {"--log",  "--format", "--json",   "--quiet",
                                          "--save", "--help",   "--version"};

struct Case
{
    const char* typed;
    const std::vector<std::string>* candidates;
    const char* expected;
};

TEST(ClosestNameTest, FindsTheNameMeantOrNone)
{
    const Case cases[] = {
        {"detecct", &Subcommands, "detect"},  // a letter too many
        {"detct", &Subcommands, "detect"},    // one missing
        {"detext", &Subcommands, "detect"},   // one wrong
        {"dteect", &Subcommands, "detect"},   // neighbours swapped count once
        {"plugin", &Subcommands, "plugins"},  //
        {"--fromat", &Options, "--format"},   //
        {"--verison", &Options, "--version"}, //
        {"--qiuet", &Options, "--quiet"},     //
        {"conf", &Subcommands, "config"},     // the only name it begins
        {"--s", &Options, "--save"},          //
        {"frob", &Subcommands, ""},           // nothing near
        {"--", &Options, ""},                 // begins every option
        {"tcetde", &Subcommands, ""},         // the right letters, too far apart
        {"x", &Subcommands, ""},              //
        {"detect", &Subcommands, "detect"},   // exact
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ClosestName::Find(c.typed, *c.candidates), c.expected) << c.typed;
    }
}

TEST(ClosestNameTest, ShortWordsAllowOneEdit)
{
    // "ab" is one edit from "abc" and from "b"; the first candidate wins the tie.
    EXPECT_EQ(ClosestName::Find("ab", {"abc", "b"}), "abc");
    EXPECT_EQ(ClosestName::Find("ab", {"b", "abc"}), "b");
    EXPECT_EQ(ClosestName::Find("ab", {"cd"}), "");
}

TEST(ClosestNameTest, DistanceCountsEachEditOnce)
{
    EXPECT_EQ(ClosestName::Distance("", ""), 0u);
    EXPECT_EQ(ClosestName::Distance("", "abc"), 3u);
    EXPECT_EQ(ClosestName::Distance("abc", ""), 3u);
    EXPECT_EQ(ClosestName::Distance("kitten", "sitting"), 3u);
    EXPECT_EQ(ClosestName::Distance("ab", "ba"), 1u);
    EXPECT_EQ(ClosestName::Distance("abcd", "badc"), 2u);
}

} // namespace

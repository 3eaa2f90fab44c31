/*
 * Tests a list of strings stored back to back in one buffer, each with its NUL, and a further NUL
 * closing the whole. The tests reach it both by index and as flat text through its conversion to
 * const char*. Comparing that pointer before and after a call shows whether the buffer was
 * replaced.
 */
#include "results/DoubleZeroString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

TEST(DoubleZeroString, NewListIsAnEmptyFlatText)
{
    const DoubleZeroString list;
    EXPECT_EQ(list.GetCount(), 0u);
    // Size counts only the final NUL here, though two NULs can be read from the flat text.
    EXPECT_EQ(list.Size(), 1u);
    const char* flat = list;
    EXPECT_EQ(std::memcmp(flat, "\0\0", 2), 0);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.Length(0), 0u);
    EXPECT_EQ(list.Find(""), -1);
}

TEST(DoubleZeroString, HoldsStringsBackToBackWithOffsets)
{
    DoubleZeroString list;
    list.Add("alpha");
    list.Add("beta");
    list.Add("beta");
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_STREQ(list.Get(1), "beta");
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Length(0), 5u);
    EXPECT_EQ(list.Length(2), 4u);
    EXPECT_EQ(list.Length(3), 0u);
    // Each string counts with its NUL, then the final one: 6 + 5 + 5 + 1 = 17.
    EXPECT_EQ(list.Size(), 17u);
    EXPECT_EQ(std::memcmp(static_cast<const char*>(list), "alpha\0beta\0beta\0\0", 17), 0);
    // Of duplicates the first index is returned, and only a whole string in the same case matches.
    EXPECT_EQ(list.Find("beta"), 1);
    EXPECT_EQ(list.Find("Beta"), -1);
    EXPECT_EQ(list.Find("alph"), -1);
}

// The buffer holds the strings, their NULs and the final NUL, doubling from 256 bytes; a new
// buffer shows as a moved flat text.
TEST(DoubleZeroString, GrowsByDoublingWhenTheFinalNulNoLongerFits)
{
    DoubleZeroString list;
    const char* first = list;
    // 254 characters, their NUL and the final NUL fill the 256 bytes exactly.
    list.Add(std::string(254, 'a').c_str());
    EXPECT_EQ(static_cast<const char*>(list), first) << "254 characters fit in 256 bytes";

    DoubleZeroString longer;
    longer.Add(std::string(255, 'b').c_str());
    // Taken after the first Add, which needed 255 + 2 = 257 bytes and so already brought the
    // buffer to 512.
    const char* second = longer;
    longer.Add(std::string(254, 'c').c_str());
    EXPECT_EQ(static_cast<const char*>(longer), second) << "511 bytes fit in 512";
    // Even an empty string adds its own NUL, raising the total from 512 to 513 bytes.
    longer.Add("");
    EXPECT_NE(static_cast<const char*>(longer), second) << "512 bytes do not";
    EXPECT_EQ(longer.Length(0), 255u);
    EXPECT_EQ(longer.Length(1), 254u);
    EXPECT_EQ(longer.Size(), 513u);

    // Empty starts over at 256 bytes: a 255-character string moves the buffer again.
    longer.Empty();
    EXPECT_EQ(longer.GetCount(), 0u);
    const char* reset = longer;
    longer.Add(std::string(255, 'd').c_str());
    EXPECT_NE(static_cast<const char*>(longer), reset);
    EXPECT_EQ(std::string(longer.Get(0)), std::string(255, 'd'));
}

TEST(DoubleZeroString, EmptyStringCountsButEndsTheFlatText)
{
    DoubleZeroString list;
    list.Add("a");
    list.Add("");
    list.Add("b");
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.Length(1), 0u);
    EXPECT_STREQ(list.Get(2), "b");
    EXPECT_EQ(list.Find(""), 1);

    // Copying goes by the flat text, which ends at the empty string, so "b" is lost although the
    // source still counts three.
    const DoubleZeroString copy(list);
    ASSERT_EQ(copy.GetCount(), 1u);
    EXPECT_STREQ(copy.Get(0), "a");

    DoubleZeroString assigned;
    assigned.Add("old");
    assigned = list;
    ASSERT_EQ(assigned.GetCount(), 1u);
    EXPECT_STREQ(assigned.Get(0), "a");
}

TEST(DoubleZeroString, AddDoubleZeroStopsAtTheFirstEmptyString)
{
    DoubleZeroString list;
    // The empty string after "b" ends the input, so "c" is never reached.
    list.AddDoubleZero("a\0b\0\0c\0");
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_STREQ(list.Get(1), "b");
    // Input that starts with a NUL is an empty list and adds nothing.
    list.AddDoubleZero("\0x\0");
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST(DoubleZeroString, CopiesOwnTheirBuffersAndSelfAssignmentKeepsTheList)
{
    DoubleZeroString list;
    for (int i = 0; i < 100; ++i)
    {
        list.Add(std::to_string(i).c_str());
    }
    DoubleZeroString copy(list);
    list.Add("later");
    EXPECT_EQ(copy.GetCount(), 100u);
    EXPECT_NE(static_cast<const char*>(copy), static_cast<const char*>(list));
    EXPECT_STREQ(copy.Get(99), "99");

    DoubleZeroString& same = list;
    // An assignment that emptied its target before reading the source would lose all 101 strings
    // here.
    list = same;
    EXPECT_EQ(list.GetCount(), 101u);
    EXPECT_STREQ(list.Get(100), "later");
    // The copy predates "later", whose five characters and NUL make up the 6 bytes.
    EXPECT_EQ(list.Size(), copy.Size() + 6);
}

} // namespace

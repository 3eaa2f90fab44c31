/*
 * Checks the two parameters whose value is an index into a list of strings. EnumParameter takes
 * its own copy of the entries, optionally paired with values, while DynamicListParameter works on
 * a list owned by its creator and sees later changes to it. Neither checks a stored index against
 * the list, so the tests also pin down what an index outside it shows.
 */
#include "parameters/DynamicListParameter.h"
#include "parameters/EnumParameter.h"
#include "tests/parameters/RecordingObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

std::vector<std::string> Strings(const DoubleZeroString& list)
{
    std::vector<std::string> strings;
    for (unsigned i = 0; i < list.GetCount(); ++i)
    {
        strings.push_back(list.Get(i));
    }
    return strings;
}

// GetEntries fills the list it is handed and returns it. The strings are copied out before the
// local list goes away.
std::vector<std::string> Entries(EnumParameter& parameter)
{
    DoubleZeroString entries;
    return Strings(parameter.GetEntries(entries));
}

// Only text ended by ";" is an entry; an entry may be empty.
TEST(EnumParameter, SplitsItsTextAtEachSemicolon)
{
    // Text after the last semicolon is dropped: "Low;Medium;High" has two entries, and "Low" has
    // none.
    const struct
    {
        const char* text;
        std::vector<std::string> entries;
    } cases[] = {
        {"Low;Medium;High;", {"Low", "Medium", "High"}},
        {"Low;Medium;High", {"Low", "Medium"}},
        {"Low", {}},
        {"", {}},
        {";;A;", {"", "", "A"}},
    };
    int selected = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EnumParameter parameter(vek::BasicString(c.text), &selected, false);
        EXPECT_EQ(c.entries.size(), parameter.GetEntryCount());
        EXPECT_EQ(c.entries, Entries(parameter));
        EXPECT_FALSE(parameter.HasValues());
    }
}

TEST(EnumParameter, ShowsTheSelectedEntryAndStoresAnyIndex)
{
    int selected = 1;
    EnumParameter parameter(vek::BasicString("Low;Medium;High;"), &selected, false);
    vek::BasicString text;
    parameter.ToString(text);
    EXPECT_EQ("Medium", text);
    EXPECT_EQ("", parameter.GetEntryValue(1));

    // The index is stored without a range check. With three entries, 7 and -1 both show as empty
    // text, which also overwrites the "Medium" left from before.
    parameter.SetInt(7);
    EXPECT_EQ(7, selected);
    parameter.ToString(text);
    EXPECT_EQ("", text);
    parameter.SetInt(-1);
    parameter.ToString(text);
    EXPECT_EQ("", text);
    EXPECT_EQ("", parameter.GetEntry(text, 3));
    EXPECT_EQ("High", parameter.GetEntry(text, 2));
}

TEST(EnumParameter, PairsEntriesWithValuesByPosition)
{
    int selected = 0;
    const vek::Vector<vek::BasicString> entries = {"Low", "Medium", "High"};
    EnumParameter paired(entries, {"0", "1", "2"}, &selected, false);
    EXPECT_TRUE(paired.HasValues());
    EXPECT_EQ("1", paired.GetEntryValue(1));
    EXPECT_EQ("", paired.GetEntryValue(3));
    const char* buffer = paired.GetValuesBuffer();
    // Each value is followed by a zero byte and one more zero ends the list: three one-digit
    // values take 6 bytes, plus 1 makes 7. The explicit length is needed because a plain C string
    // comparison would stop after "0". An octal escape takes at most three digits, so \0001 is a
    // zero byte followed by the character 1.
    EXPECT_EQ(std::string("0\0001\0002\000\000", 7), std::string(buffer, 7));

    // Fewer values than entries: every entry stays, the missing values are empty.
    EnumParameter short_(entries, {"0"}, &selected, false);
    EXPECT_EQ((std::vector<std::string>{"Low", "Medium", "High"}), Entries(short_));
    EXPECT_EQ("0", short_.GetEntryValue(0));
    EXPECT_EQ("", short_.GetEntryValue(2));
}

TEST(EnumParameter, CopiesTheEntriesItIsGiven)
{
    int selected = 0;
    DoubleZeroString given;
    given.Add("A");
    given.Add("B");
    EnumParameter parameter(&given, &selected, false);
    // Added after construction, so it must not show up among the parameter's entries.
    given.Add("C");
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Entries(parameter));
    // The cast picks the constructor that takes a list; a null list gives an enum without entries.
    EXPECT_EQ(0u, EnumParameter(static_cast<const DoubleZeroString*>(nullptr), &selected, false)
                      .GetEntryCount());
}

// The parameter keeps the addresses of `choices` and `selected` and that of the observer, so it is
// declared after them and destroyed before them.
class DynamicList : public ::testing::Test
{
protected:
    DynamicList()
    {
        choices.Add("A");
        choices.Add("B");
        parameter.AddObserver(&observer);
    }

    Log log;
    RecordingObserver observer{log, "o"};
    DoubleZeroString choices;
    int selected = 1;
    DynamicListParameter parameter{&choices, &selected, false};
};

TEST_F(DynamicList, ReadsTheCreatorsChoices)
{
    vek::BasicString text;
    parameter.ToString(text);
    EXPECT_EQ("B", text);
    // Goes straight into the creator's list and is visible through the parameter at once, with no
    // call to it.
    choices.Add("C");
    EXPECT_EQ(3u, parameter.GetChoiceCount());
    EXPECT_EQ("C", parameter.GetChoice(text, 2));
    EXPECT_EQ("", parameter.GetChoice(text, 3));
    DoubleZeroString copy;
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Strings(parameter.GetChoices(copy)));
}

// New choices are not a new value: no validator, no read-only flag, no OnValueChanged.
TEST_F(DynamicList, SetChoicesReplacesTheCreatorsListEvenWhenReadOnly)
{
    parameter.SetReadOnly(true);
    observer.accepts = false;
    // Drops the OnUpdate that SetReadOnly has just sent.
    log.clear();
    DoubleZeroString replacement;
    replacement.Add("X");
    parameter.SetChoices(replacement);
    EXPECT_EQ((std::vector<std::string>{"X"}), Strings(choices));
    EXPECT_EQ((Log{"o OnUpdate"}), log);
    // The selection is not adjusted to the new list: index 1 now lies past the single entry "X".
    EXPECT_EQ(1, selected);
}

TEST(DynamicListParameter, WithoutAChoicesListThereIsNothingToChoose)
{
    Log log;
    RecordingObserver observer(log, "o");
    int selected = 0;
    DynamicListParameter parameter(nullptr, &selected, false);
    parameter.AddObserver(&observer);
    vek::BasicString text("abc");
    parameter.ToString(text);
    // A missing choices list empties the text, whereas a missing value pointer leaves the text
    // alone.
    EXPECT_EQ("", text);
    EXPECT_EQ(0u, parameter.GetChoiceCount());
    DoubleZeroString out;
    out.Add("stale");
    // The stale entry must go, because callers may pass in a list they have used before.
    EXPECT_EQ(0u, parameter.GetChoices(out).GetCount());
    DoubleZeroString replacement;
    replacement.Add("X");
    parameter.SetChoices(replacement);
    // With no list to replace, SetChoices does not send OnUpdate. This is checked before SetInt,
    // which does notify.
    EXPECT_TRUE(log.empty());
    // The index has its own variable and can still be stored, even with nothing to choose from.
    parameter.SetInt(1);
    EXPECT_EQ(1, selected);
}

} // namespace

/*
 * Checks the archive calls a ParameterList and its parameters make when written, and what their
 * variables hold after reading. When writing, a RecordingArchive logs the calls, and Joined turns
 * the log into one text to compare with the expected one. When reading, the archive is given its
 * values as strings in the order they are consumed, so a test's data mirrors the record layout.
 * The format version is shared by the process, so the tests run inside the Serialization fixture,
 * which puts it back after a test.
 */
#include "common/src/base/memory/MemoryException.h"
#include "parameters/DynamicListParameter.h"
#include "parameters/ParameterList.h"
#include "tests/parameters/EveryParameter.h"
#include "tests/parameters/RecordingArchive.h"
#include "tests/parameters/RecordingObserver.h"
#include "tests/parameters/ValueProbe.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// The bar goes in only once something has been joined: {"a", "b"} gives "a|b". An empty log gives
// the empty text, which stands for "nothing written" in the version tests.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
    {
        joined += (joined.empty() ? "" : "|") + line;
    }
    return joined;
}

std::vector<std::string> Strings(const DoubleZeroString& list)
{
    std::vector<std::string> strings;
    for (unsigned i = 0; i < list.GetCount(); ++i)
    {
        strings.push_back(list.Get(i));
    }
    return strings;
}

// The calls of an empty text body in group `name`.
std::string EmptyText(const std::string& name)
{
    return "Name " + name + "|Begin|Name Size|UnsignedLong 0|End";
}

// The calls of a list header.
std::string Header(unsigned version, unsigned count)
{
    // The order here, version and then count, is also the order in which the reading tests supply
    // their first two values.
    return "Name ParameterListHeader|Begin|Name ImplementationVersion|UnsignedLong " +
           std::to_string(version) + "|Name NumberOfParameters|UnsignedLong " +
           std::to_string(count) + "|End";
}

std::string WrittenList(ParameterList& list)
{
    RecordingArchive archive(true);
    list.Serialize(&archive);
    return Joined(archive.log);
}

// Serialize is told version 2 outright, while SerializeVersioned takes the version from the
// archive, whose default is kept here.
std::string WrittenRecord(Parameter& parameter, bool versioned)
{
    RecordingArchive archive(true);
    if (versioned)
    {
        parameter.SerializeVersioned(&archive);
    }
    else
    {
        parameter.Serialize(&archive, 2);
    }
    return Joined(archive.log);
}

// The format version belongs to the whole process: a test that reads a header of another
// version puts 2 back.
class Serialization : public ::testing::Test
{
protected:
    // GoogleTest calls this even after a failed assertion, so a failing test cannot leave version
    // 1 behind for the next one, whose expected texts may be built on Header(2, ...). The check
    // confirms that the reset took effect.
    void TearDown() override
    {
        ReadHeader("2");
        EXPECT_EQ(2u, ParameterList::GetFormatVersion());
    }

    // The list is thrown away; what stays is the version its Serialize stored for the process. The
    // count "0" says that no records follow, so two values are enough.
    static void ReadHeader(const char* version)
    {
        ParameterList empty;
        RecordingArchive archive(false, {version, "0"});
        empty.Serialize(&archive);
    }
};

TEST_F(Serialization, AnEmptyListWritesItsHeaderAndAnEmptyGroup)
{
    ParameterList list;
    EXPECT_EQ("IsWriting|" + Header(2, 0) + "|Name ParameterList|Begin|End", WrittenList(list));
}

// -1, the identifier of the minimal factory forms, is stored as 4294967295.
TEST_F(Serialization, EachParameterIsAGroupWithItsIdentifierAndItsRecord)
{
    ParameterList list;
    int width = 9;
    bool flag = false;
    list.AddInt(4, "Width", "", &width, nullptr);
    list.AddBool("Flag", "", &flag, nullptr, false);
    EXPECT_EQ("IsWriting|" + Header(2, 2) +
                  "|Name ParameterList|Begin"
                  "|Name Parameter|Begin|Name ParameterID|UnsignedLong 4"
                  "|IsWriting|Name Int|Begin|Name Value|Long 9|End|End"
                  "|Name Parameter|Begin|Name ParameterID|UnsignedLong 4294967295"
                  "|IsWriting|Name Bool|Begin|Name Value|Bool 0|End|End"
                  "|End",
              WrittenList(list));
}

TEST_F(Serialization, EachClassWritesItsRecord)
{
    EveryVariable v;
    ParameterList list;
    // These parameters take positions 0 to 14; the three added below follow at 15, 16 and 17,
    // which the table relies on.
    PublishEvery(list, v, nullptr);
    vek::BasicString empty;
    list.AddString(20, "Empty", "", &empty, nullptr);
    list.AddInt("Unbound", "", nullptr, nullptr, false);
    list.AddString("UnboundText", "", nullptr, nullptr, false);

    const std::string textBody = "|Name Size|UnsignedLong 4|Name String|Begin|Bytes \"text\"|End";
    // Floats are logged with nine significant digits, enough to tell two different floats apart:
    // 0.1f appears as 0.100000001. The index is the position in the list, not the identifier: the
    // 4x4 matrix is at position 12 here but has identifier 14 in the failure test below.
    const struct
    {
        unsigned index;
        std::string record;
    } cases[] = {
        {0, "IsWriting|Name Int|Begin|Name Value|Long -5|End"},
        {1, "IsWriting|Name Float|Begin|Name Value|Float 0.100000001|End"},
        {2, "IsWriting|Name String|Begin|Name Value|Begin" + textBody + "|End|End"},
        {3, "IsWriting|Name Enum|Begin|Name Selection|Long 1|End"},
        {4, "IsWriting|Name Bool|Begin|Name Value|Bool 1|End"},
        {5, "IsWriting|Name RGBColor|Begin|Name Red|UnsignedChar 255|Name Green|UnsignedChar "
            "128|Name Blue|UnsignedChar 0|End"},
        {6, "IsWriting|Name String|Begin|Name Value|Begin|Name Size|UnsignedLong 8|Name "
            "String|Begin|Bytes \"extended\"|End|End|End"},
        {7, "IsWriting|Name Vector2|Begin|Float 1|Float 2|End"},
        {8, "IsWriting|Name Vector3|Begin|Float 1.5|Float -0.00039999999|Float 2|End"},
        {9, "IsWriting|Name Vector4|Begin|Float 1|Float 2|Float 3|Float 4|End"},
        {10, "IsWriting|Name Matrix22|Begin|Float 1|Float 0|Float 0|Float 1|End"},
        {11, "IsWriting|Name Matrix33|Begin|Float 1|Float 0|Float 0|Float 0|Float 1|Float "
             "0|Float 0|Float 0|Float 1|End"},
        {12, "IsWriting|Name Matrix44|Begin|Float 1|Float 0|Float 0|Float 0|Float 0|Float "
             "1|Float 0|Float 0|Float 0|Float 0|Float 1|Float 0|Float 0|Float 0|Float 0|Float "
             "1|End"},
        // A nested list writes its own header and records, with no group of its own.
        {13, "IsWriting|" + Header(2, 1) +
                 "|Name ParameterList|Begin|Name Parameter|Begin|Name ParameterID|UnsignedLong "
                 "1|IsWriting|Name Int|Begin|Name Value|Long 9|End|End|End"},
        {14, "IsWriting|Name DynamicList|Begin|Name Selection|Long 1|Name Choices|Begin"
             "|UnsignedLong 2|Name Choice|Begin|UnsignedLong 1|Bytes \"A\"|End"
             "|Name Choice|Begin|UnsignedLong 1|Bytes \"B\"|End|End|End"},
        // An empty text has no "String" group.
        {15, "IsWriting|Name String|Begin|" + EmptyText("Value") + "|End"},
        // With nothing bound, zero and the empty text stand in.
        {16, "IsWriting|Name Int|Begin|Name Value|Long 0|End"},
        {17, "IsWriting|Name String|Begin|" + EmptyText("Value") + "|End"},
    };
    // Stops before GetAt is called with a position the list does not have. A parameter newly added
    // to PublishEvery also fails here until it gets a row.
    ASSERT_EQ(std::size(cases), list.GetCount());
    for (const auto& c : cases)
    {
        Parameter* parameter = list.GetAt(c.index);
        EXPECT_EQ(c.record, WrittenRecord(*parameter, false)) << parameter->GetName();
    }
}

// Below version 2 a record also carries a name and a description, written empty; the classes
// without such a record write nothing.
TEST_F(Serialization, VersionedRecordsFollowTheArchiveVersion)
{
    EveryVariable v;
    ParameterList list;
    PublishEvery(list, v, nullptr);
    const std::string name = "|" + EmptyText("Name") + "|";
    const std::string description = "|" + EmptyText("Description") + "|End";
    // An empty versionTwo next to a filled versionOne means the same record as Serialize; both
    // empty means that nothing is written at either version. Only the StringList row spells out
    // versionTwo, since Serialize writes that parameter as an Enum record instead.
    const struct
    {
        int id;
        // In the colour row, red 255, green 128 and blue 0 pack to 255 + 128 * 256 + 0 * 65536 =
        // 33023.
        std::string versionOne;
        std::string versionTwo;
    } cases[] = {
        {0, "IsWriting|Name Int|Begin" + name + "Name Value|Long -5" + description, ""},
        {1, "IsWriting|Name Float|Begin" + name + "Name Value|Float 0.100000001" + description, ""},
        {4, "IsWriting|Name Bool|Begin" + name + "Name Value|Bool 1" + description, ""},
        {2,
         "IsWriting|Name String|Begin" + name +
             "Name Value|Begin|Name Size|UnsignedLong 4|Name String|Begin|Bytes "
             "\"text\"|End|End" +
             description,
         ""},
        // The colour packed into one value: red in bits 0-7, green 8-15, blue 16-23.
        {5, "IsWriting|Name RGBColor|Begin" + name + "Name Value|UnsignedLong 33023" + description,
         ""},
        {3,
         "IsWriting|Name StringList|Begin" + name + EmptyText("Value") + "|Name Selection|Long 1" +
             description,
         "IsWriting|Name StringList|Begin|Name Selection|Long 1|End"},
        {9, "", ""},
        {12, "", ""},
        {15, "", ""},
        {16, "", ""},
    };
    for (const auto& c : cases)
    {
        Parameter* parameter = list.FindByID(c.id);
        RecordingArchive versionOne(true);
        versionOne.version = 1;
        parameter->SerializeVersioned(&versionOne);
        EXPECT_EQ(c.versionOne, Joined(versionOne.log)) << parameter->GetName();
        // From version 2 on, the record of Serialize unless the class says otherwise.
        const std::string versionTwo = c.versionTwo.empty() && !c.versionOne.empty()
                                           ? WrittenRecord(*parameter, false)
                                           : c.versionTwo;
        EXPECT_EQ(versionTwo, WrittenRecord(*parameter, true)) << parameter->GetName();
    }
}

TEST_F(Serialization, AVersionOneRecordIsReadAndItsTextsDropped)
{
    float gain = 1;
    ParameterList list;
    list.AddFloat(1, "Gain", "What it does", &gain, nullptr);
    Parameter* parameter = list.FindByID(1);
    // Consumed in order: the size of the name, its three characters, the value, and a description
    // size of 0, which has no characters behind it.
    RecordingArchive archive(false, {"3", "Old", "2.5", "0"});
    archive.version = 1;
    parameter->SerializeVersioned(&archive);
    EXPECT_EQ("IsWriting|Name Float|Begin|Name Name|Begin|Name Size|UnsignedLong 3|CheckLength "
              "3|Name String|Begin|Bytes \"Old\"|End|End|Name Value|Float 2.5|Name "
              "Description|Begin|Name Size|UnsignedLong 0|CheckLength 0|End|End",
              Joined(archive.log));
    EXPECT_EQ(2.5f, gain);
    EXPECT_STREQ("Gain", parameter->GetName());
    EXPECT_STREQ("What it does", parameter->GetDescription());
}

// Data of format version 1 makes every later write of the process use it.
TEST_F(Serialization, AVersionOneHeaderMakesLaterWritesUseVersionOne)
{
    ReadHeader("1");
    EXPECT_EQ(1u, ParameterList::GetFormatVersion());
    ParameterList list;
    int selection = 2;
    list.AddEnum(3, "Quality", "", "Low;Medium;High;", &selection, nullptr);
    // Format version 1 turns the Enum record into the StringList one that SerializeVersioned
    // writes. The empty texts stay out because they depend on the archive's own version, which
    // keeps its default here.
    EXPECT_EQ("IsWriting|" + Header(1, 1) +
                  "|Name ParameterList|Begin|Name Parameter|Begin|Name ParameterID|UnsignedLong "
                  "3|IsWriting|Name StringList|Begin|Name Selection|Long 2|End|End|End",
              WrittenList(list));
}

TEST_F(Serialization, RecordsAreMatchedByPositionThenByIdentifier)
{
    int first = 0;
    int second = 0;
    int unnamedA = 0;
    int unnamedB = 0;
    ParameterList list;
    list.AddInt(1, "First", "", &first, nullptr);
    list.AddInt(2, "Second", "", &second, nullptr);
    // Both have the identifier -1: only their positions tell them apart.
    list.AddInt("A", "", &unnamedA, nullptr, false);
    list.AddInt("B", "", &unnamedB, nullptr, false);
    // After version 2 and count 5 come the records. Position 0 holds identifier 1 but the record
    // says 2, so 20 goes to Second by identifier; likewise 10 goes to First. The next two agree
    // with their positions, so 30 and 40 reach A and B. The fifth, beyond the list's four
    // parameters, has an identifier and no value.
    RecordingArchive archive(
        false, {"2", "5", "2", "20", "1", "10", "4294967295", "30", "4294967295", "40", "7"});
    list.Serialize(&archive);
    EXPECT_EQ(10, first);
    EXPECT_EQ(20, second);
    EXPECT_EQ(30, unnamedA);
    EXPECT_EQ(40, unnamedB);
    // The record of identifier 7 matches nothing: its group is closed unread.
    const std::string log = Joined(archive.log);
    // The first End closes the Parameter group, the second the ParameterList group. No IsWriting
    // follows the identifier, so no parameter was asked to read.
    const std::string tail = "Name Parameter|Begin|Name ParameterID|UnsignedLong 7|End|End";
    // A log shorter than the tail would make the unsigned subtraction below wrap, and substr would
    // throw on that position.
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(tail, log.substr(log.size() - tail.size()));
}

// Values read are stored straight into the variables: no validator is asked, no observer told,
// and the read-only flag does not apply.
TEST_F(Serialization, ReadingStoresWithoutTheSetters)
{
    std::vector<std::string> log;
    RecordingObserver observer(log, "o");
    observer.accepts = false;
    int width = 1;
    ParameterList list;
    list.AddInt(1, "Width", "", "", &width, &observer, true, true);
    // Drops whatever adding the parameter logged, so that the last check speaks for Serialize
    // alone.
    log.clear();
    RecordingArchive archive(false, {"2", "1", "1", "640"});
    list.Serialize(&archive);
    EXPECT_EQ(640, width);
    EXPECT_TRUE(log.empty()) << Joined(log);
}

// Nothing bound: the value read is dropped and the records behind it are still read.
TEST_F(Serialization, AnUnboundParameterDropsWhatItReads)
{
    int bound = 0;
    ParameterList list;
    list.AddString(1, "Unbound", "", nullptr, nullptr);
    list.AddInt(2, "Bound", "", &bound, nullptr);
    // Version, count, then identifier 1 with size 3 and "abc", then identifier 2 with 7. If the
    // unbound text did not consume its characters, "abc" would be taken for the next identifier.
    RecordingArchive archive(false, {"2", "2", "1", "3", "abc", "2", "7"});
    list.Serialize(&archive);
    EXPECT_EQ(7, bound);
}

TEST_F(Serialization, ReadingADynamicListAppendsTheChoicesRead)
{
    DoubleZeroString choices;
    choices.Add("A");
    choices.Add("B");
    int selection = 1;
    ParameterList list;
    list.AddDynamicList(16, "Mode", "Mode", "", &choices, &selection, nullptr, false, true);
    // Version, count, identifier 16, selection 0, then two choices, given as length and
    // characters: "x" and an empty one.
    const std::vector<std::string> data = {"2", "1", "16", "0", "2", "1", "x", "0", ""};
    // Reading does not clear the list first, so it grows from 2 to 4 to 6 choices over the two
    // passes; an empty choice counts too.
    for (int pass = 0; pass < 2; ++pass)
    {
        RecordingArchive archive(false, data);
        list.Serialize(&archive);
    }
    EXPECT_EQ((std::vector<std::string>{"A", "B", "x", "", "x", ""}), Strings(choices));
    EXPECT_EQ(0, selection);
}

// A length comes from the data. One no buffer can hold fails like exhausted memory, one the
// archive refuses fails with the archive's error; either way before anything is allocated for
// it, and a record that fails half way leaves its parameter as it was.
TEST_F(Serialization, AFailedRecordLeavesItsParameterAsItWas)
{
    // The values are those read before the failure. failAt counts reads from 0, with -1 for none:
    // in "last colour byte" reads 0 and 1 supply red and green, and read 2, blue, fails. In
    // "second choice" reads 0 to 4 are the selection, the count, the first choice and the next
    // length, and read 5 fails on its characters.
    const struct
    {
        const char* what;
        int id;
        std::vector<std::string> values;
        int failAt;
        // ~0ul is the largest unsigned long, so no length exceeds it; with 100, a length of 1000
        // is refused.
        unsigned long lengthLimit;
        bool memory;
    } cases[] = {
        {"text size beyond memory", 2, {"4294967295"}, -1, ~0ul, true},
        {"choice length beyond memory", 16, {"0", "2", "1", "x", "4294967295"}, -1, ~0ul, true},
        {"text size refused", 2, {"1000"}, -1, 100, false},
        {"choice count refused", 16, {"0", "1000"}, -1, 100, false},
        {"choice length refused", 16, {"0", "1", "1000"}, -1, 100, false},
        {"text characters", 2, {"3"}, 1, ~0ul, false},
        {"last colour byte", 5, {"1", "2"}, 2, ~0ul, false},
        {"last vector component", 10, {"7", "8"}, 2, ~0ul, false},
        {"last matrix value", 14, {}, 15, ~0ul, false},
        {"second choice", 16, {"0", "2", "1", "x", "1"}, 5, ~0ul, false},
    };
    for (const auto& c : cases)
    {
        EveryVariable v;
        ParameterList list;
        PublishEvery(list, v, nullptr);
        Parameter* parameter = list.FindByID(c.id);
        const std::string before = ValueOf(*parameter);
        RecordingArchive archive(false, c.values);
        archive.failAt = c.failAt;
        archive.lengthLimit = c.lengthLimit;
        if (c.memory)
        {
            EXPECT_THROW(parameter->Serialize(&archive, 2), vek::MemoryException) << c.what;
        }
        else
        {
            EXPECT_THROW(parameter->Serialize(&archive, 2), std::runtime_error) << c.what;
        }
        EXPECT_EQ(before, ValueOf(*parameter)) << c.what;
        // ValueOf serves a dynamic list as its selection alone, so the choices are compared
        // separately: one already read, such as "x", must not have been appended.
        EXPECT_EQ((std::vector<std::string>{"A", "B"}), Strings(v.choices)) << c.what;
        EXPECT_EQ("text", v.text) << c.what;
    }
}

} // namespace

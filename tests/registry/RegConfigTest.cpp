// Parameter lists stored in the registry and read back, against Wine's registry and our hive
// alike.

#include "../parameters/EveryParameter.h"
#include "../parameters/NestingAttempts.h"
#include "../parameters/RecordingObserver.h"
#include "RegistryValues.h"
#include "ScratchKeyTest.h"
#include "parameters/DynamicListParameter.h"
#include "parameters/RegConfigReader.h"
#include "parameters/RegConfigWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using RegConfigTest = ScratchKeyTest;

// A REG_SZ text with its terminating zero.
std::string Text(const char* text)
{
    // The zero is appended as a character because a zero inside the argument would end it. The
    // result is one byte longer than the text: "640" gives four bytes.
    return std::string(text) + '\0';
}

// Takes its argument by value, so the caller's list keeps its order. It is for comparing sets of
// names where the order of enumeration does not matter.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Gives a parameter's value as its own display text, so one table of expected texts can serve
// integers, floats, strings and booleans.
std::string TextOf(Parameter* parameter)
{
    vek::BasicString text;
    parameter->ToString(text);
    return text.c_str();
}

// Puts the choices on one line for comparison: A and B give "A,B", and a list without choices
// gives an empty text.
std::string Joined(const DoubleZeroString& list)
{
    std::string joined;
    for (unsigned i = 0; i < list.GetCount(); ++i)
    {
        joined += (i == 0 ? "" : ",") + std::string(list.Get(i));
    }
    return joined;
}

// Writes and reads the same list under each form of path. A trailing backslash must not add a
// level, and an empty or null path puts the list's key directly below the scratch key.
TEST_F(RegConfigTest, TheListsKeyIsThePathThenTheListsName)
{
    struct Case
    {
        // The path is what the writer and the reader are given; key and parent are where the
        // result must be, both relative to the scratch key.
        const char* path;
        const char* key;
        const char* parent;
    };
    const Case cases[] = {
        {"Software\\Host", "Software\\Host\\Video", "Software\\Host"},
        {"Software\\Host\\", "Software\\Host\\Video", "Software\\Host"},
        {"", "Video", ""},
        {nullptr, "Video", ""},
    };
    for (const Case& c : cases)
    {
        // A std::string must not be built from a null pointer, so the null path gets a label of
        // its own.
        const std::string label = c.path != nullptr ? c.path : "(null)";
        int width = 640;
        ParameterList list;
        list.SetName("Video");
        // The list is given the variable's address. That is why setting width to 0 further down
        // also resets the parameter, and why the value read back shows up in width.
        list.AddInt(1, "Width", "", &width, nullptr);
        Detection::RegConfigWriter().WriteConfig(scratch, c.path, &list);

        HKEY parent = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(scratch, c.parent, KEY_READ, &parent));
        // The parent must hold this one subkey and no other, which would reveal an extra level
        // made from the trailing backslash.
        EXPECT_EQ(std::vector<std::string>{"Video"}, SubkeyNames(parent)) << label;
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(parent));
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(scratch, c.key, KEY_READ, &key))
            << label;
        EXPECT_EQ(Text("640"), Read(key, "Width").bytes) << label;
        EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));

        // Clearing the variable first makes sure the 640 below comes from the registry and not
        // from the write.
        width = 0;
        Detection::RegConfigReader().ReadConfig(scratch, c.path, &list);
        EXPECT_EQ(640, width) << label;
        // The first two rows use the same key. Without this clearing the second could pass on what
        // the first left behind.
        ASSERT_EQ(ERROR_SUCCESS, platform::DeleteRegistryTree(scratch, nullptr));
    }
}

// Compares type and exact bytes for each value, then the complete sets of value and subkey names,
// so a value too many fails as surely as one missing.
TEST_F(RegConfigTest, EachParameterIsAValueOfItsFormAndANestedListASubkey)
{
    EveryVariable v;
    // Just the integer and the nested list's name are set here; the other expected texts are the
    // values an EveryVariable starts with.
    v.integer = -42;
    v.nested.SetName("Advanced");
    ParameterList list;
    list.SetName("Video");
    PublishEvery(list, v, nullptr);
    Detection::RegConfigWriter().WriteConfig(scratch, "", &list);

    struct Expected
    {
        const char* name;
        uint32_t type;
        std::string bytes;
    };
    // Lengths are given where zeros matter: "-42" with length 4 takes in the literal's own
    // terminating zero. 0.1f is written with ten decimals, "0.1000000015", enough to read the same
    // float back. Matrices leave just a label and the colour an empty text. A dynamic list takes
    // two values, its choices under its name followed by "choices" and its index under the name
    // alone, as four bytes with the lowest first.
    const Expected expected[] = {
        {"Int", REG_SZ, std::string("-42", 4)},
        {"Float", REG_SZ, Text("0.1000000015")},
        {"String", REG_SZ, Text("text")},
        {"Enum", REG_SZ, Text("Medium")},
        {"Bool", REG_SZ, Text("1")},
        {"RGBColor", REG_SZ, Text("")},
        {"ExtendedString", REG_SZ, Text("extended")},
        {"Vector2", REG_SZ, Text("1.000, 2.000")},
        {"Vector3", REG_SZ, Text("1.500, -0.000, 2.000")},
        {"Vector4", REG_SZ, Text("1.000, 2.000, 3.000, 4.000")},
        {"Matrix22", REG_SZ, Text("2x2 Matrix")},
        {"Matrix33", REG_SZ, Text("3x3 Matrix")},
        {"Matrix44", REG_SZ, Text("4x4 Matrix")},
        {"DynamicListchoices", REG_MULTI_SZ, std::string("A\0B\0\0", 5)},
        {"DynamicList", REG_DWORD, std::string("\1\0\0\0", 4)},
    };
    HKEY video = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(scratch, "Video", KEY_READ, &video));
    std::vector<std::string> names;
    for (const Expected& e : expected)
    {
        const StoredValue stored = Read(video, e.name);
        EXPECT_EQ(ERROR_SUCCESS, stored.result) << e.name;
        EXPECT_EQ(e.type, stored.type) << e.name;
        EXPECT_EQ(e.bytes, stored.bytes) << e.name;
        names.push_back(e.name);
    }
    // Both sides are sorted because the registry lists values in its own order, not in the order
    // they were written.
    EXPECT_EQ(Sorted(names), Sorted(ValueNames(video)));
    EXPECT_EQ(std::vector<std::string>{"Advanced"}, SubkeyNames(video));

    HKEY advanced = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, platform::OpenRegistryKey(video, "Advanced", KEY_READ, &advanced));
    EXPECT_EQ(std::vector<std::string>{"Inner"}, ValueNames(advanced));
    EXPECT_EQ(Text("9"), Read(advanced, "Inner").bytes);
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(advanced));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(video));
}

// Numbers, texts, booleans, choices and the nested list come back as they were; the types
// stored only as display text (enum, colour, extended string, vectors, matrices) stay as the
// reading list has them.
TEST_F(RegConfigTest, ReadingBackRestoresWhatWasWritten)
{
    // Both booleans are tried, and the reading side starts with the opposite one, so a reader that
    // ignored the value would fail in either pass.
    for (bool flag : {true, false})
    {
        EveryVariable written;
        written.integer = -42;
        written.flag = flag;
        ParameterList writtenList;
        writtenList.SetName("Video");
        PublishEvery(writtenList, written, nullptr);
        Detection::RegConfigWriter().WriteConfig(scratch, "Game", &writtenList);

        // A second set of variables with its own list, each checked one starting at something
        // other than what was written. Whatever matches afterwards must have come through the
        // registry.
        EveryVariable read;
        read.integer = 0;
        read.real = 0;
        read.text = "other";
        read.flag = !flag;
        read.choices.Empty();
        // This choice must be gone afterwards: reading replaces the choices, it does not add to
        // them, so the result is "A,B" and not "X,A,B".
        read.choices.Add("X");
        read.choice = 0;
        read.inner = 0;
        // From here on the variables belong to types that are not read back. They get values of
        // their own so that the checks at the end can tell "left alone" from "restored".
        read.selection = 2;
        read.colour = RGBColorValue{1, 2, 3};
        read.extended = "other";
        read.vector2 = Vector2f{{7, 8}};
        read.matrix22 = Matrix22f{{5, 6, 7, 8}};
        ParameterList readList;
        // The name must equal the written list's, since the key is found by the path and this
        // name.
        readList.SetName("Video");
        PublishEvery(readList, read, nullptr);
        Detection::RegConfigReader().ReadConfig(scratch, "Game", &readList);

        EXPECT_EQ(-42, read.integer);
        // Exact equality is meant: "0.1000000015" converts back to the very float that 0.1f is.
        EXPECT_EQ(0.1f, read.real);
        EXPECT_EQ("text", std::string(read.text.c_str()));
        EXPECT_EQ(flag, read.flag);
        EXPECT_EQ("A,B", Joined(read.choices));
        EXPECT_EQ(1, read.choice);
        EXPECT_EQ(9, read.inner);

        EXPECT_EQ(2, read.selection);
        EXPECT_EQ(1, read.colour.red);
        EXPECT_EQ(3, read.colour.blue);
        EXPECT_EQ("other", std::string(read.extended.c_str()));
        EXPECT_EQ(7, read.vector2.values[0]);
        EXPECT_EQ(8, read.matrix22.values[3]);
    }
}

// Registry data is outside input: only a REG_SZ value is read, up to its zero or its end, and
// only a text that holds a number changes a number.
TEST_F(RegConfigTest, ScalarsTakeOnlyTextsTheyCanRead)
{
    struct Case
    {
        const char* name;
        uint32_t type;
        std::string bytes;
        // The parameter's text afterwards, or null when it must be left alone.
        const char* expected;
    };
    // Numbers may have leading blanks, a plus sign, a 0x prefix and trailing text: " +7 apples" is
    // 7 and "0x1F" is 31. Data without a final zero ends at its last byte. The "12" and "34" are
    // separate literals because "\034" would be one octal character; the six bytes are 1, 2, zero,
    // 3, 4, zero, and reading stops at the first zero. For a boolean "true" and "1" count as true,
    // and the other texts here, "TRUE" among them, give false instead of being refused.
    const Case cases[] = {
        {"Int", REG_SZ, Text("-42"), "-42"},
        {"Int", REG_SZ, Text(" +7 apples"), "7"},
        {"Int", REG_SZ, Text("0x1F"), "31"},
        {"Int", REG_SZ, std::string("-42", 3), "-42"},
        {"Int", REG_SZ,
         std::string("12\0"
                     "34",
                     6),
         "12"},
        {"Int", REG_SZ, Text("abc"), nullptr},
        {"Int", REG_SZ, Text("-"), nullptr},
        {"Int", REG_SZ, Text(""), nullptr},
        {"Int", REG_SZ, std::string(), nullptr},
        {"Int", REG_DWORD, std::string("\7\0\0\0", 4), nullptr},
        {"Int", REG_EXPAND_SZ, Text("7"), nullptr},
        {"Float", REG_SZ, Text("0.1000000015"), "0.1000000015"},
        {"Float", REG_SZ, Text("-.5e1"), "-5"},
        {"Float", REG_SZ, Text(" -INF"), "-inf"},
        {"Float", REG_SZ, std::string("1.25", 4), "1.25"},
        {"Float", REG_SZ, Text("abc"), nullptr},
        {"Float", REG_SZ, Text("."), nullptr},
        {"Float", REG_BINARY, Text("1"), nullptr},
        {"String", REG_SZ, Text("abc"), "abc"},
        {"String", REG_SZ, std::string("abc", 3), "abc"},
        {"String", REG_SZ, Text(""), ""},
        {"String", REG_MULTI_SZ, std::string("abc\0\0", 5), nullptr},
        {"Bool", REG_SZ, Text("true"), "1"},
        {"Bool", REG_SZ, std::string("true", 4), "1"},
        {"Bool", REG_SZ, Text("1"), "1"},
        {"Bool", REG_SZ, Text("0"), "0"},
        {"Bool", REG_SZ, Text("TRUE"), "0"},
        {"Bool", REG_SZ, Text("yes"), "0"},
        {"Bool", REG_DWORD, std::string("\1\0\0\0", 4), nullptr},
    };
    std::vector<std::string> log;
    // Each observer puts its own name in front of what it logs, so the shared log shows which
    // parameter was touched.
    RecordingObserver intObserver(log, "Int"), floatObserver(log, "Float"),
        stringObserver(log, "String"), boolObserver(log, "Bool");
    int integer = 0;
    float real = 0;
    vek::BasicString text;
    bool flag = false;
    ParameterList list;
    list.SetName("List");
    list.AddInt(0, "Int", "", &integer, &intObserver);
    list.AddFloat(1, "Float", "", &real, &floatObserver);
    list.AddString(2, "String", "", &text, &stringObserver);
    list.AddBool(4, "Bool", "", &flag, &boolObserver);
    HKEY key = Create("List");

    for (const Case& c : cases)
    {
        const std::string label = std::string(c.name) + " \"" + c.bytes + "\"";
        // The starting values differ from the expected ones, so an accepted text must change the
        // variable. The flag starts false when "1" is expected and true otherwise.
        integer = 5;
        real = 2.5f;
        text = "before";
        flag = c.expected == nullptr || std::string(c.expected) != "1";
        log.clear();
        // With a null path the key is emptied but stays, and so the open handle serves every row.
        // The value of the row before would otherwise be read again.
        ASSERT_EQ(ERROR_SUCCESS, platform::DeleteRegistryTree(key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, Write(key, c.name, c.type, c.bytes)) << label;

        Detection::RegConfigReader().ReadConfig(scratch, "", &list);

        Parameter* parameter = nullptr;
        // The parameter is looked up by name, since the numbers given when adding (0, 1, 2, 4) are
        // not positions in the list.
        for (unsigned i = 0; i < list.GetCount(); ++i)
        {
            if (std::string(list.GetAt(i)->GetName()) == c.name)
            {
                parameter = list.GetAt(i);
            }
        }
        if (c.expected == nullptr)
        {
            // A refused value shows in the log: no observer, not even that of the named parameter,
            // may have been called.
            EXPECT_EQ(std::vector<std::string>(), log) << label;
            continue;
        }
        EXPECT_EQ(c.expected, TextOf(parameter)) << label;
        // Only the parameter whose value is there hears of it.
        for (const std::string& entry : log)
        {
            EXPECT_EQ(0u, entry.find(std::string(c.name) + " ")) << label << ": " << entry;
        }
    }
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
}

// Choices are read up to the first empty text or the data's end; the index only with them.
TEST_F(RegConfigTest, ADynamicListTakesItsChoicesAndThenItsIndex)
{
    // Marks a value that is not to be written at all, which is different from a value written with
    // empty data.
    const uint32_t Absent = 0xFFFFFFFFu;
    struct Case
    {
        const char* what;
        uint32_t choicesType;
        std::string choices;
        uint32_t indexType;
        std::string index;
        // The choices joined by commas afterwards, or null when the parameter must be left
        // alone; then the index.
        const char* expectedChoices;
        int expectedIndex;
    };
    const std::string one("\1\0\0\0", 4);
    const std::string ab("A\0B\0\0", 5);
    // The index counts only once choices were accepted. In "A\0\0B\0\0" the empty text ends the
    // list after A. A single zero byte is a valid list without choices, and its index 1 is still
    // taken, while data of no bytes leaves everything alone. An index must be a REG_DWORD of four
    // bytes, or the 7 set before the read stays.
    const Case cases[] = {
        {"as written", REG_MULTI_SZ, ab, REG_DWORD, one, "A,B", 1},
        {"no final zeros", REG_MULTI_SZ, std::string("A\0B", 3), REG_DWORD, one, "A,B", 1},
        {"an empty text inside", REG_MULTI_SZ, std::string("A\0\0B\0\0", 7), REG_DWORD, one, "A",
         1},
        {"no choices at all", REG_MULTI_SZ, std::string("\0", 1), REG_DWORD, one, "", 1},
        {"an index of another type", REG_MULTI_SZ, ab, REG_SZ, Text("1"), "A,B", 7},
        {"an index longer than 4 bytes", REG_MULTI_SZ, ab, REG_DWORD, std::string(8, '\1'), "A,B",
         7},
        {"no index", REG_MULTI_SZ, ab, Absent, "", "A,B", 7},
        {"choices of another type", REG_SZ, Text("A"), REG_DWORD, one, nullptr, 7},
        {"empty choices data", REG_MULTI_SZ, "", REG_DWORD, one, nullptr, 7},
        {"no choices value", Absent, "", REG_DWORD, one, nullptr, 7},
    };
    std::vector<std::string> log;
    RecordingObserver observer(log, "Mode");
    DoubleZeroString choices;
    int index = 0;
    ParameterList list;
    list.SetName("List");
    list.AddDynamicList(16, "Mode", "Mode", "", &choices, &index, &observer, false, true);
    HKEY key = Create("List");

    for (const Case& c : cases)
    {
        // X and 7 appear in no row's data, so finding them afterwards means that the choices or
        // the index were left as they were.
        choices.Empty();
        choices.Add("X");
        index = 7;
        log.clear();
        ASSERT_EQ(ERROR_SUCCESS, platform::DeleteRegistryTree(key, nullptr));
        if (c.choicesType != Absent)
        {
            ASSERT_EQ(ERROR_SUCCESS, Write(key, "Modechoices", c.choicesType, c.choices)) << c.what;
        }
        if (c.indexType != Absent)
        {
            ASSERT_EQ(ERROR_SUCCESS, Write(key, "Mode", c.indexType, c.index)) << c.what;
        }

        Detection::RegConfigReader().ReadConfig(scratch, "", &list);

        EXPECT_EQ(c.expectedChoices != nullptr ? c.expectedChoices : "X", Joined(choices))
            << c.what;
        EXPECT_EQ(c.expectedIndex, index) << c.what;
        if (c.expectedChoices == nullptr)
        {
            EXPECT_EQ(std::vector<std::string>(), log) << c.what;
        }
    }
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));
}

// A list that would hold itself is refused however it was offered; the writer and the reader
// walk the tree that remains to its end.
TEST_F(RegConfigTest, WritingAndReadingFinishTheTreeLeftByARefusedNesting)
{
    // Runs once for each attempt with a fresh set of lists. A cycle left in the tree would keep
    // the writer or the reader from returning.
    ForEachNestingAttempt(
        [this](const NestingAttempt& attempt, Nest& n)
        {
            Detection::RegConfigWriter().WriteConfig(scratch, "", &n.root);
            // Both are cleared between writing and reading, so the numbers checked below come from
            // the registry.
            n.a = 0;
            n.b = 0;
            Detection::RegConfigReader().ReadConfig(scratch, "", &n.root);
            EXPECT_EQ(1, n.a);
            // The 2 is expected when the attempt's shape has the letter B in it; otherwise nothing
            // was stored and the 0 must remain.
            EXPECT_EQ(std::string(attempt.shape).find('B') != std::string::npos ? 2 : 0, n.b);
            // Keys left by one attempt would be found by the reader in the next.
            ASSERT_EQ(ERROR_SUCCESS, platform::DeleteRegistryTree(scratch, nullptr));
        });
}

// A list named Video with one observed integer, Width, at 640.
class ObservedWidthTest : public RegConfigTest
{
protected:
    // The log is emptied last, so that anything logged while the parameter was added does not
    // count as an effect of reading.
    void Publish(bool readOnly)
    {
        list.SetName("Video");
        list.AddInt(1, "Width", "Width", "", &width, &observer, readOnly, true);
        log.clear();
    }

    // The order of these members matters: the observer is constructed with the log, and the list,
    // given the addresses of observer and width, is destroyed before them.
    std::vector<std::string> log;
    RecordingObserver observer{log, "o"};
    int width = 640;
    ParameterList list;
};

// A stored 800 is still offered for validation and followed by an update call, but the variable
// stays at 640.
TEST_F(ObservedWidthTest, AReadOnlyParameterKeepsItsValueAndHearsOnlyOnUpdate)
{
    Publish(true);
    HKEY key = Create("Video");
    ASSERT_EQ(ERROR_SUCCESS, Write(key, "Width", REG_SZ, Text("800")));
    EXPECT_EQ(ERROR_SUCCESS, platform::CloseRegistryKey(key));

    Detection::RegConfigReader().ReadConfig(scratch, "", &list);

    EXPECT_EQ(640, width);
    EXPECT_EQ((std::vector<std::string>{"o ValidateInt", "o OnUpdate"}), log);
}

// Two ways for the key to be missing: the path itself does not exist, or the path is the scratch
// key and just the subkey Video is not there.
TEST_F(ObservedWidthTest, ReadingAMissingKeyChangesAndCreatesNothing)
{
    Publish(false);

    Detection::RegConfigReader().ReadConfig(scratch, "Missing", &list);
    Detection::RegConfigReader().ReadConfig(scratch, "", &list);

    EXPECT_EQ(640, width);
    EXPECT_EQ(std::vector<std::string>(), log);
    // Shows that the reader opens keys without creating them; a reader that used the creating call
    // would leave "Missing" or "Video" behind.
    EXPECT_EQ(std::vector<std::string>(), SubkeyNames(scratch));
}

} // namespace

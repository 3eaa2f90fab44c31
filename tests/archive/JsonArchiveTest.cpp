/*
 * Checks that parameter lists and single values survive the trip to JSON text and back, and that
 * unusable text is refused with an ArchiveError naming the place. A JsonArchive built without
 * arguments writes, and Text() gives the result; one built from a text reads, through the same
 * Serialize calls in the same order. EdgeValues supplies the variables, Published lays a list over
 * them, and EdgeText is the text expected for that list. The refusal tests cut or edit EdgeText,
 * so a change to its layout also moves the lines, columns and byte counts in their messages.
 */
#include "archive/JsonArchive.h"
#include "archive/ArchiveError.h"
#include "tests/parameters/EveryParameter.h"
#include "tests/parameters/ValueProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Copies the bits instead of converting the number, so a test can name a float that has no
// literal, such as a NaN with a chosen payload. FloatBits(1) is the smallest denormal, written as
// 1e-45.
float FloatBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The inverse of FloatBits. Comparing bits is stricter than ==, which calls a NaN unequal to
// itself and -0.0 equal to 0.0.
uint32_t BitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Every parameter type, with values at the edges of what the text must keep: the most negative
// integer, texts that need escapes and texts that are not UTF-8, the largest, smallest and
// negative-zero floats, infinities, NaNs with and without a payload, an empty choice.
struct EdgeValues : EveryVariable
{
    EdgeValues()
    {
        integer = std::numeric_limits<int>::min();
        // The last two bytes are the UTF-8 form of é, so the text is 28 bytes long though it has
        // 27 characters. EdgeText gives the byte count as "Size": 28 and keeps the é unescaped.
        text = "quote \" backslash \\ tab \t \xc3\xa9";
        // The byte 0xff cannot occur in UTF-8, so this value is written as the byte array [255, 1,
        // 122] instead of a JSON string. The length is passed explicitly.
        extended = vek::BasicString("\xff\x01z", 3);
        vector4 = {{std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                    -0.0f, 1 / 3.f}};
        // JSON has no numbers for these, so they are written as strings. The plain quiet NaN
        // 0x7fc00000 becomes "NaN"; the other has its sign bit and a payload bit set, which "NaN"
        // alone would lose, so it is written with its bits.
        matrix22 = {{std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity(), FloatBits(0x7fc00000),
                     FloatBits(0xffc00001)}};
        // Comes behind the "A" and "B" that the variables start with, and is written as [0, ""], a
        // length of zero.
        choices.Add("");
    }
};

// What a list of EdgeValues is written as, the same on every target.
const char* const EdgeText = R"json({
  "ParameterListHeader": {"ImplementationVersion": 2, "NumberOfParameters": 15},
  "ParameterList": [
    {"Parameter": {"ParameterID": 0, "Int": {"Value": -2147483648}}},
    {"Parameter": {"ParameterID": 1, "Float": {"Value": 0.1}}},
    {
      "Parameter": {
        "ParameterID": 2,
        "String": {"Value": {"Size": 28, "String": ["quote \" backslash \\ tab \t é"]}}
      }
    },
    {"Parameter": {"ParameterID": 3, "Enum": {"Selection": 1}}},
    {"Parameter": {"ParameterID": 4, "Bool": {"Value": true}}},
    {"Parameter": {"ParameterID": 5, "RGBColor": {"Red": 255, "Green": 128, "Blue": 0}}},
    {"Parameter": {"ParameterID": 7, "String": {"Value": {"Size": 3, "String": [[255, 1, 122]]}}}},
    {"Parameter": {"ParameterID": 9, "Vector2": [1.0, 2.0]}},
    {"Parameter": {"ParameterID": 10, "Vector3": [1.5, -4e-04, 2.0]}},
    {"Parameter": {"ParameterID": 11, "Vector4": [3.4028235e+38, 1e-45, -0.0, 0.33333334]}},
    {
      "Parameter": {
        "ParameterID": 12,
        "Matrix22": ["Infinity", "-Infinity", "NaN", "NaN(0xffc00001)"]
      }
    },
    {"Parameter": {"ParameterID": 13, "Matrix33": [1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0]}},
    {
      "Parameter": {
        "ParameterID": 14,
        "Matrix44": [
          1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0
        ]
      }
    },
    {
      "Parameter": {
        "ParameterID": 15,
        "ParameterListHeader": {"ImplementationVersion": 2, "NumberOfParameters": 1},
        "ParameterList": {"Parameter": {"ParameterID": 1, "Int": {"Value": 9}}}
      }
    },
    {
      "Parameter": {
        "ParameterID": 16,
        "DynamicList": {
          "Selection": 1,
          "Choices": [3, {"Choice": [1, "A"]}, {"Choice": [1, "B"]}, {"Choice": [0, ""]}]
        }
      }
    }
  ]
}
)json";

// The values of a list's parameters as their getters give them, a nested list's as its own,
// and the choices of its dynamic list.
std::vector<std::string> Values(ParameterList& list)
{
    std::vector<std::string> values;
    for (unsigned i = 0; i < list.GetCount(); ++i)
    {
        Parameter* parameter = list.GetAt(i);
        // Starts as null so that a parameter for which GetList stores no list is treated as a
        // plain value below.
        ParameterList* nested = nullptr;
        parameter->GetList(&nested);
        if (nested != nullptr)
        {
            // The inner values take the place of the nested list itself. Since the nested list in
            // EdgeText has one parameter, it fills one position, and the 15 parameters give 15
            // values.
            const std::vector<std::string> inner = Values(*nested);
            values.insert(values.end(), inner.begin(), inner.end());
            continue;
        }
        values.push_back(ValueOf(*parameter));
    }
    return values;
}

std::vector<std::string> Choices(const EveryVariable& variables)
{
    std::vector<std::string> choices;
    for (unsigned i = 0; i < variables.choices.GetCount(); ++i)
    {
        choices.push_back(variables.choices.Get(i));
    }
    return choices;
}

// A list of every parameter type over `variables`.
struct Published
{
    // The list works on the caller's variables: reading into it changes them, as the checks on
    // Choices(other) rely on. The tests declare the variables first, so they are destroyed after
    // the list.
    explicit Published(EveryVariable& variables) { PublishEvery(list, variables, nullptr); }
    ParameterList list;
};

TEST(JsonArchive, WritesAListAsThisText)
{
    EdgeValues edges;
    Published published(edges);
    JsonArchive archive;
    published.list.Serialize(&archive);
    // Compares the entire text, so the order of names, the line breaks and the indentation are
    // fixed along with the values.
    EXPECT_EQ(EdgeText, archive.Text());
}

TEST(JsonArchive, ReadsBackExactlyWhatItWrote)
{
    EdgeValues edges;
    Published written(edges);
    EveryVariable other;
    // Reading a dynamic list appends to the choices already there. Without this the result would
    // be "A", "B", "A", "B", "" instead of the three choices written.
    other.choices.Empty();
    Published read(other);
    JsonArchive archive(EdgeText);
    read.list.Serialize(&archive);
    EXPECT_EQ(Values(written.list), Values(read.list));
    EXPECT_EQ(Choices(edges), Choices(other));
    // Writing the values once more compares them in full precision, whatever form the getters
    // behind Values give them.
    JsonArchive again;
    read.list.Serialize(&again);
    EXPECT_EQ(EdgeText, again.Text());
}

// The whole text is parsed before any record is read, so a text that is malformed anywhere
// changes nothing, however much of it is well formed.
TEST(JsonArchive, RefusesMalformedTextAndChangesNothing)
{
    const std::string edge = EdgeText;
    // The limit is 512 levels, so the 513th opening bracket is refused at column 513, before any
    // closing bracket is reached.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {edge.substr(0, edge.size() / 2),
         "line 18, column 69: syntax error while parsing value - invalid number"},
        {edge.substr(0, edge.size() - 3),
         "line 50, column 4: syntax error while parsing object - unexpected end of input"},
        {edge + "{}", "line 52, column 1: syntax error while parsing value - unexpected '{'"},
        {"{\"ParameterListHeader\": {\"ImplementationVersion\": 2,}}",
         "line 1, column 53: syntax error while parsing object key - unexpected '}'"},
        {"{\"A\": \"\xff\"}",
         "line 1, column 8: syntax error while parsing value - invalid string"},
        {"{\"A\": null}", "line 1, column 10: null is not a value of a parameter list"},
        {"5", "line 1, column 1: the data must be one JSON object or array"},
        {"[{\"A\": 1, \"B\": 2}]", "line 1, column 13: an object in an array must hold exactly "
                                   "one name"},
        {"[{}]", "line 1, column 3: an object in an array must hold exactly one name"},
        {"[1, 1e400]", "line 1, column 10: number overflow parsing '1e400'"},
        {deep, "line 1, column 513: groups nested deeper than 512 levels"},
        // Which of two equal names would be read is a guess: the second is refused where it
        // stands. Names count per object: the inner "A" repeats nothing.
        {"{\"Bool\": {\"Value\": false,\n  \"Value\": true}}",
         "line 2, column 9: the name \"Value\" stands twice in one object"},
        {"{\"A\": 1, \"B\": {\"A\": 2}, \"A\": 3}",
         "line 1, column 27: the name \"A\" stands twice in one object"},
    };
    for (const auto& c : cases)
    {
        // Fresh variables for each case, so a change made by one text cannot hide in the starting
        // values of the next.
        EveryVariable other;
        Published read(other);
        const std::vector<std::string> before = Values(read.list);
        try
        {
            JsonArchive archive(c.text);
            read.list.Serialize(&archive);
            // Records the failure without leaving the test, so the checks below and the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const ArchiveError& error)
        {
            EXPECT_NE(std::string::npos, std::string(error.what()).find(c.message)) << error.what();
        }
        EXPECT_EQ(before, Values(read.list)) << c.message;
        // Choices are checked apart from the values because reading appends to them.
        EXPECT_EQ((std::vector<std::string>{"A", "B"}), Choices(other)) << c.message;
    }
}

// Well-formed text that does not fit the list is refused at the element that does not fit.
// Records before it have been read; its parameter and those behind it keep their values.
TEST(JsonArchive, RefusesElementsThatDoNotFitAtTheirRecord)
{
    const struct
    {
        // Text whose first occurrence in EdgeText is replaced by `to`; it has to be long enough to
        // hit the intended record.
        const char* from;
        const char* to;
        // Position in the list of the first parameter that must stay unread, not its ParameterID.
        // The IDs have gaps: the byte string with ID 7 is at position 6 and the dynamic list with
        // ID 16 is at 14. The value 15 means that all parameters are read before the refusal.
        unsigned failing;
        // A named element is placed at the closing quote of its name, and columns count bytes, so
        // é takes two. The 1838 bytes in one message are the length of the edited text, eight more
        // than EdgeText because ten digits replace two.
        const char* message;
    } cases[] = {
        {"\"ImplementationVersion\": 2, \"NumberOfParameters\": 15",
         "\"ImplementationVersion\": \"2\", \"NumberOfParameters\": 15", 0,
         "line 2, column 49: \"ImplementationVersion\" must be an integer from 0 to 4294967295"},
        {"-2147483648", "-2147483649", 0,
         "line 4, column 52: \"Value\" must be an integer from -2147483648 to 2147483647"},
        {"{\"Value\": 0.1}", "{\"Value\": \"0.1\"}", 1,
         "line 5, column 54: \"Value\" must be a number in the range of a 32-bit float"},
        {"{\"Value\": 0.1}", "{\"Value\": 1e39}", 1, "must be a number in the range of a 32-bit"},
        {"\"Size\": 28", "\"Size\": 27", 2,
         "line 9, column 85: an unnamed element holds 28 bytes where 27 are expected"},
        {"\"Size\": 28", "\"Size\": 4000000000", 2,
         "line 9, column 35: \"Size\" gives a length of 4000000000, more than the 1838 bytes of "
         "the whole text"},
        {"{\"Selection\": 1}", "{\"Choice\": 1}", 3,
         "line 12, column 43: \"Enum\" has no element \"Selection\" left to read"},
        {"{\"Value\": true}", "{\"Value\": 1}", 4, "\"Value\" must be true or false"},
        {"\"Red\": 255", "\"Red\": 256", 5, "\"Red\" must be an integer from 0 to 255"},
        {"[[255, 1, 122]]", "[[256, 1, 122]]", 6,
         "line 15, column 85: an unnamed element must be a byte value from 0 to 255"},
        {"[1.0, 2.0]", "[1.0]", 7, "\"Vector2\" has no unnamed element left to read"},
        {"NaN(0xffc00001)", "NaN(0x7f800000)", 10, "must be a number in the range of a 32-bit"},
        {"\"Choices\": [3,", "\"Choices\": [4000000000,", 14,
         "line 46, column 33: an unnamed element gives a length of 4000000000, more than"},
        {"[0, \"\"]", "[5, \"\"]", 14, "holds 0 bytes where 5 are expected"},
        {"\"NumberOfParameters\": 15", "\"NumberOfParameters\": 16", 15,
         "line 3, column 17: \"ParameterList\" has no element \"Parameter\" left to read"},
    };
    EdgeValues edges;
    Published written(edges);
    const std::vector<std::string> edgeValues = Values(written.list);
    for (const auto& c : cases)
    {
        std::string text = EdgeText;
        const size_t at = text.find(c.from);
        // Stops the test if EdgeText no longer holds the passage; replace() would throw for a
        // position of npos.
        ASSERT_NE(std::string::npos, at) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        EveryVariable other;
        Published read(other);
        const std::vector<std::string> before = Values(read.list);
        // Stands outside the try block because every edited text is still well-formed JSON. Even
        // 1e39 parses, and is refused only when a float is asked for; an error thrown here would
        // fail the test.
        JsonArchive archive(text);
        try
        {
            read.list.Serialize(&archive);
            ADD_FAILURE() << "accepted: " << c.to;
        }
        catch (const ArchiveError& error)
        {
            EXPECT_NE(std::string::npos, std::string(error.what()).find(c.message)) << error.what();
        }
        const std::vector<std::string> after = Values(read.list);
        // The nested list holds one parameter, so positions behind it count one more.
        for (size_t i = 0; i < after.size(); ++i)
        {
            const unsigned position = static_cast<unsigned>(i);
            // With `failing` at 7, positions 0 to 6 must hold the values from the text and
            // positions 7 to 14 those from before.
            EXPECT_EQ(position < c.failing ? edgeValues[i] : before[i], after[i])
                << c.to << ": parameter " << i;
        }
        // The dynamic list is at position 14, so only a refusal behind it leaves the three read
        // choices appended. A refusal inside it adds none, even when "A" and "B" were well formed
        // and only the third choice did not fit.
        const std::vector<std::string> choices =
            c.failing > 14 ? std::vector<std::string>{"A", "B", "A", "B", ""}
                           : std::vector<std::string>{"A", "B"};
        EXPECT_EQ(choices, Choices(other)) << c.to;
    }
}

// Elements are found by name, so a person may reorder them; records of parameters the list
// does not have and elements nobody asks for are passed over, and a float may be written as
// an integer.
TEST(JsonArchive, ReadsWhatAPersonEdited)
{
    int width = 0;
    float gamma = 0;
    RGBColorValue colour{};
    ParameterList list;
    list.AddInt(1, "Width", "", &width, nullptr);
    list.AddFloat(2, "Gamma", "", &gamma, nullptr);
    list.AddRGBColor(3, "Colour", "", &colour, nullptr);
    // The records come in the order 3, 9, 2, 1 and the header after them. The count of 4 is that
    // of the records, not of the list's three parameters. "not read" would be refused as an
    // integer, but the list has no parameter 9, so nobody asks for it.
    JsonArchive archive(R"json(
        {"ParameterList": [
            {"Parameter": {"RGBColor": {"Blue": 3, "Green": 2, "Red": 1}, "ParameterID": 3}},
            {"Parameter": {"ParameterID": 9, "Int": {"Value": "not read"}}},
            {"Parameter": {"ParameterID": 2, "Float": {"Note": "gamma", "Value": 2}}},
            {"Parameter": {"ParameterID": 1, "Int": {"Value": 640}}}],
         "ParameterListHeader": {"NumberOfParameters": 4, "ImplementationVersion": 2}}
    )json");
    list.Serialize(&archive);
    EXPECT_EQ(640, width);
    EXPECT_EQ(2.0f, gamma);
    EXPECT_EQ(1, colour.red);
    EXPECT_EQ(2, colour.green);
    EXPECT_EQ(3, colour.blue);
}

// The value operations the lists do not use keep their values too, named or not, with names
// repeated in a group and groups without a name.
TEST(JsonArchive, KeepsEveryValueTypeAndTheOrderOfItsElements)
{
    struct Values
    {
        bool flag = true;
        double real = 0.1;
        double nan = std::numeric_limits<double>::quiet_NaN();
        // The width of long differs between targets, so both long values stay within the 32-bit
        // ranges that each of them can hold.
        long low = std::numeric_limits<int32_t>::min();
        unsigned long high = std::numeric_limits<uint32_t>::max();
        short smallest = std::numeric_limits<short>::min();
        unsigned short widest = std::numeric_limits<unsigned short>::max();
        char letter = -128;
        unsigned char byte = 255;
        char bytes[4] = {'\x80', 'a', '\0', 'b'};
        long first = 1;
        long second = 2;
    };
    // One function serves both directions, which guarantees that reading asks for the elements in
    // the order and under the names they were written with.
    const auto exchange = [](Archive& archive, Values& v)
    {
        // A name applies to the next element only: the two doubles after the flag are written
        // without one.
        archive.SetElementName("Flag");
        archive.SerializeBool(&v.flag);
        archive.SerializeDouble(&v.real);
        archive.SerializeDouble(&v.nan);
        archive.SetElementName("Group");
        archive.BeginGroup();
        archive.SetElementName("Same");
        archive.SerializeLong(&v.low);
        archive.SetElementName("Same");
        archive.SerializeUnsignedLong(&v.high);
        // No name is set here, so the group appears as a bare array inside "Group".
        archive.BeginGroup();
        archive.SerializeShort(&v.smallest);
        archive.SerializeUnsignedShort(&v.widest);
        archive.EndGroup();
        archive.EndGroup();
        archive.SetElementName("Char");
        archive.SerializeChar(&v.letter);
        archive.SetElementName("Byte");
        archive.SerializeUnsignedChar(&v.byte);
        archive.SetElementName("Bytes");
        // The two 2s together cover the four bytes. They are written as unsigned values in memory
        // order, so '\x80' gives 128, whereas the single char above is written as the signed -128.
        archive.SerializeBytes(v.bytes, 2, 2);
        archive.SetElementName("Same");
        archive.SerializeLong(&v.first);
        archive.SetElementName("Same");
        archive.SerializeLong(&v.second);
    };
    Values written;
    JsonArchive writer;
    exchange(writer, written);
    // Unnamed elements and the repeated "Same" cannot be held by one JSON object, so the group
    // becomes an array in which each named element is an object of its own. In EdgeText, groups
    // whose names are all present and distinct are plain objects.
    EXPECT_EQ("[\n"
              "  {\"Flag\": true},\n"
              "  0.1,\n"
              "  \"NaN\",\n"
              "  {\"Group\": [{\"Same\": -2147483648}, {\"Same\": 4294967295}, [-32768, 65535]]},\n"
              "  {\"Char\": -128},\n"
              "  {\"Byte\": 255},\n"
              "  {\"Bytes\": [128, 97, 0, 98]},\n"
              "  {\"Same\": 1},\n"
              "  {\"Same\": 2}\n"
              "]\n",
              writer.Text());
    // Starting values unlike the written ones, so a member that is not read shows up. They follow
    // the order in which the struct declares its members.
    Values read{false, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0};
    JsonArchive reader(writer.Text());
    exchange(reader, read);
    EXPECT_EQ(written.flag, read.flag);
    EXPECT_EQ(written.real, read.real);
    // Compared as bytes because a NaN is not equal to itself.
    EXPECT_EQ(0, std::memcmp(&written.nan, &read.nan, sizeof(double)));
    EXPECT_EQ(written.low, read.low);
    EXPECT_EQ(written.high, read.high);
    EXPECT_EQ(written.smallest, read.smallest);
    EXPECT_EQ(written.widest, read.widest);
    EXPECT_EQ(written.letter, read.letter);
    EXPECT_EQ(written.byte, read.byte);
    EXPECT_EQ(0, std::memcmp(written.bytes, read.bytes, sizeof(read.bytes)));
    // Two elements of the same name are handed out in the order they stand, and the "Same"
    // elements inside "Group" are not taken for them.
    EXPECT_EQ(written.first, read.first);
    EXPECT_EQ(written.second, read.second);
}

TEST(JsonArchive, WritesTheShortestTextOfAFloatAndReadsItBackBitForBit)
{
    const struct
    {
        float value;
        // The fewest digits that still read back as the same float: 0.3f gives 0.3, not the longer
        // decimal expansion of its stored value. Whole numbers keep a ".0" or an exponent.
        const char* text;
    } texts[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-0.0f, "-0.0"},
        {1e10f, "1e+10"},
        {16777216.0f, "16777216.0"},
        {0.3f, "0.3"},
        {FloatBits(1), "1e-45"},
        {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& t : texts)
    {
        JsonArchive writer;
        float value = t.value;
        writer.SerializeFloat(&value);
        EXPECT_EQ(std::string("[") + t.text + "]\n", writer.Text());
    }
    // A sample of every sign, exponent and NaN payload.
    std::vector<float> written;
    // The counter has 64 bits because a 32-bit one could never exceed UINT32_MAX and the loop
    // would not end. The odd step varies the low mantissa bits as well, and gives about 128
    // samples for each exponent of either sign, 65552 in all.
    for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 65521)
    {
        written.push_back(FloatBits(static_cast<uint32_t>(bits)));
    }
    JsonArchive writer;
    for (float& value : written)
    {
        writer.SerializeFloat(&value);
    }
    JsonArchive reader(writer.Text());
    for (float value : written)
    {
        float read = 0;
        reader.SerializeFloat(&read);
        // Bits are compared so that NaN payloads and the sign of zero count. ASSERT stops at the
        // first mismatch instead of reporting thousands.
        ASSERT_EQ(BitsOf(value), BitsOf(read));
    }
}

// A float is read from its text directly, not through a double, and an integer is taken
// as the float nearest to it.
TEST(JsonArchive, ReadsNumbersAsTheTypeAskedFor)
{
    // The same text 0.1 is asked for as a float and then as a double, and each must get its own
    // nearest value. 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one,
    // 16777216. The last number is exactly 1 + 2^-23, the next float above 1, with the bits
    // 0x3f800001.
    JsonArchive reader("[0.1, 0.1, 16777217, -3, 1.00000011920928955078125]");
    float f = 0;
    double d = 0;
    reader.SerializeFloat(&f);
    EXPECT_EQ(0.1f, f);
    reader.SerializeDouble(&d);
    EXPECT_EQ(0.1, d);
    reader.SerializeFloat(&f);
    EXPECT_EQ(16777216.0f, f);
    reader.SerializeFloat(&f);
    EXPECT_EQ(-3.0f, f);
    reader.SerializeFloat(&f);
    EXPECT_EQ(FloatBits(0x3f800001), f);
}

} // namespace

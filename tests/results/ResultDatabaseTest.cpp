/*
 * Pins down what ResultDatabase stores, reads back, lists and forgets. Values go in through typed
 * adds as text and come out through typed gets that parse this text, so the tests check each
 * direction against literal strings and then both together as a round trip. Keys are printf-style
 * formats whose arguments follow the value on an add and the index on a get. A lookup can fail in
 * two ways, told apart by exception type: an unknown key, or an index past the last value of a
 * known key. The tests share no database, so their order does not matter.
 */
#include "results/ResultDatabase.h"
#include "detection/ResultIndexOutOfBoundException.h"
#include "detection/ResultNotFoundException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace
{

using Detection::ResultDatabase;

// Copies by length, not up to a terminator, so a zero byte inside the text would show in a
// comparison instead of cutting it short.
std::string Text(const vek::BasicString& text)
{
    return std::string(text.data(), text.size());
}

// The stored text is the file format shared by plug-ins of both targets: the same digits on
// each, whatever the C runtime prints.
TEST(ResultDatabaseTypedAdds, StoreTheSameTextOnEveryTarget)
{
    // Integer rows sit at the limits of their types. Floats are stored with 10 significant digits
    // and doubles with 20, trailing zeros dropped. The exponent form starts when the decimal
    // exponent reaches that precision or falls below -4: 1e19 has exponent 19 and stays plain,
    // 1e20 does not; 0.0001 stays plain, 1e-5 does not.
    const struct
    {
        std::function<void(ResultDatabase&)> add;
        const char* stored;
    } cases[] = {
        {[](ResultDatabase& db) { db.AddUChar("v", 255); }, "255"},
        {[](ResultDatabase& db) { db.AddChar("v", -5); }, "-5"},
        {[](ResultDatabase& db) { db.AddChar("v", -128); }, "-128"},
        {[](ResultDatabase& db) { db.AddUShort("v", 65535); }, "65535"},
        {[](ResultDatabase& db) { db.AddShort("v", -32768); }, "-32768"},
        {[](ResultDatabase& db) { db.AddULong("v", 4294967295u); }, "4294967295"},
        {[](ResultDatabase& db) { db.AddLong("v", INT32_MIN); }, "-2147483648"},
        {[](ResultDatabase& db) { db.AddUInt64("v", UINT64_MAX); }, "18446744073709551615"},
        {[](ResultDatabase& db) { db.AddInt64("v", INT64_MIN); }, "-9223372036854775808"},
        {[](ResultDatabase& db) { db.AddFloat("v", 1 / 3.f); }, "0.3333333433"},
        {[](ResultDatabase& db) { db.AddFloat("v", 0.5f); }, "0.5"},
        {[](ResultDatabase& db) { db.AddFloat("v", 1e10f); }, "1e+10"},
        {[](ResultDatabase& db) { db.AddFloat("v", 1e-7f); }, "1.000000012e-07"},
        {[](ResultDatabase& db) { db.AddDouble("v", 0.1); }, "0.10000000000000000555"},
        {[](ResultDatabase& db) { db.AddDouble("v", 100.0); }, "100"},
        {[](ResultDatabase& db) { db.AddDouble("v", -0.0); }, "-0"},
        {[](ResultDatabase& db) { db.AddDouble("v", 0.0001); }, "0.00010000000000000000479"},
        {[](ResultDatabase& db) { db.AddDouble("v", 1e-5); }, "1.0000000000000000818e-05"},
        {[](ResultDatabase& db) { db.AddDouble("v", 1e19); }, "10000000000000000000"},
        {[](ResultDatabase& db) { db.AddDouble("v", 1e20); }, "1e+20"},
        {[](ResultDatabase& db) { db.AddDouble("v", std::numeric_limits<double>::max()); },
         "1.7976931348623157081e+308"},
        {[](ResultDatabase& db) { db.AddDouble("v", std::numeric_limits<double>::denorm_min()); },
         "4.9406564584124654418e-324"},
        {[](ResultDatabase& db) { db.AddDouble("v", -std::numeric_limits<double>::infinity()); },
         "-inf"},
        {[](ResultDatabase& db) { db.AddBool("v", true); }, "true"},
        {[](ResultDatabase& db) { db.AddBool("v", false); }, "false"},
    };
    for (const auto& c : cases)
    {
        // Rows share the key "v", so each needs a fresh database: in a common one, index 0 would
        // keep returning the first row's text.
        ResultDatabase db;
        c.add(db);
        // Reads through GetString because a typed get would parse the text and hide a difference
        // in its digits.
        EXPECT_EQ(Text(db.GetString("v", 0)), c.stored);
    }
}

// Typed gets scan the text as scanf would: leading space, a sign, digits up to the first
// byte that cannot continue the number, the low bits of a 32-bit scan for narrow types.
TEST(ResultDatabaseTypedGets, ScanTheStoredText)
{
    // Narrow types wrap: 300 - 256 = 44 and 70000 - 65536 = 4464. Values too big for 32 bits stop
    // at the limit, so 99999999999 reads as 4294967295. Signed reads take the base from the prefix
    // ("0x1F" is 31, "010" is 8), while the unsigned read is decimal and stops at the x, giving 0.
    // Text without a number reads as 0, and a bool is true for the exact text "true", not for
    // "TRUE" or "1".
    const struct
    {
        const char* stored;
        // Getters of different types fit one column because each result passes through
        // std::to_string, which prints a char as a number and a floating value with six decimals.
        std::function<std::string(const ResultDatabase&)> get;
        const char* read;
    } cases[] = {
        {"300", [](const ResultDatabase& db) { return std::to_string(db.GetUChar("v", 0)); }, "44"},
        {"255", [](const ResultDatabase& db) { return std::to_string(db.GetChar("v", 0)); }, "-1"},
        {"70000", [](const ResultDatabase& db) { return std::to_string(db.GetUShort("v", 0)); },
         "4464"},
        {"-32768", [](const ResultDatabase& db) { return std::to_string(db.GetShort("v", 0)); },
         "-32768"},
        {"12abc", [](const ResultDatabase& db) { return std::to_string(db.GetULong("v", 0)); },
         "12"},
        {" \t+7", [](const ResultDatabase& db) { return std::to_string(db.GetULong("v", 0)); },
         "7"},
        {"-1", [](const ResultDatabase& db) { return std::to_string(db.GetULong("v", 0)); },
         "4294967295"},
        {"99999999999",
         [](const ResultDatabase& db) { return std::to_string(db.GetULong("v", 0)); },
         "4294967295"},
        {"0x1F", [](const ResultDatabase& db) { return std::to_string(db.GetULong("v", 0)); }, "0"},
        {"0x1F", [](const ResultDatabase& db) { return std::to_string(db.GetLong("v", 0)); }, "31"},
        {"010", [](const ResultDatabase& db) { return std::to_string(db.GetLong("v", 0)); }, "8"},
        {"-99999999999",
         [](const ResultDatabase& db) { return std::to_string(db.GetLong("v", 0)); },
         "-2147483648"},
        {"18446744073709551615",
         [](const ResultDatabase& db) { return std::to_string(db.GetUInt64("v", 0)); },
         "18446744073709551615"},
        {"-9223372036854775808",
         [](const ResultDatabase& db) { return std::to_string(db.GetInt64("v", 0)); },
         "-9223372036854775808"},
        {"abc", [](const ResultDatabase& db) { return std::to_string(db.GetULong("v", 0)); }, "0"},
        {"-", [](const ResultDatabase& db) { return std::to_string(db.GetInt64("v", 0)); }, "0"},
        {"", [](const ResultDatabase& db) { return std::to_string(db.GetChar("v", 0)); }, "0"},
        {"x", [](const ResultDatabase& db) { return std::to_string(db.GetDouble("v", 0)); },
         "0.000000"},
        {"2.5e3xyz", [](const ResultDatabase& db) { return std::to_string(db.GetFloat("v", 0)); },
         "2500.000000"},
        {"true", [](const ResultDatabase& db) { return std::to_string(db.GetBool("v", 0)); }, "1"},
        {"TRUE", [](const ResultDatabase& db) { return std::to_string(db.GetBool("v", 0)); }, "0"},
        {"1", [](const ResultDatabase& db) { return std::to_string(db.GetBool("v", 0)); }, "0"},
    };
    for (const auto& c : cases)
    {
        ResultDatabase db;
        // AddString stores text that no typed add would produce, such as "12abc" or a lone sign.
        db.AddString("v", c.stored);
        EXPECT_EQ(c.get(db), c.read) << "stored \"" << c.stored << "\"";
    }
}

// Exact equality is right here, without a tolerance: 9 significant digits identify a float and 17
// a double, and the stored text has 10 and 20.
TEST(ResultDatabaseTypedGets, ReadBackWhatTheAddsStore)
{
    ResultDatabase db;
    db.AddFloat("f", 1 / 3.f);
    db.AddDouble("d", 0.1);
    // The smallest denormal, stored as a second value under "d" and therefore read at index 1.
    db.AddDouble("d", 5e-324);
    db.AddUInt64("u", UINT64_MAX);
    db.AddInt64("i", INT64_MIN);
    EXPECT_EQ(db.GetFloat("f", 0), 1 / 3.f);
    EXPECT_EQ(db.GetDouble("d", 0), 0.1);
    EXPECT_EQ(db.GetDouble("d", 1), 5e-324);
    EXPECT_EQ(db.GetUInt64("u", 0), UINT64_MAX);
    EXPECT_EQ(db.GetInt64("i", 0), INT64_MIN);
}

TEST(ResultDatabase, KeepsValuesInAddOrderUnderFormattedKeys)
{
    ResultDatabase db;
    // The value comes before the format's arguments: 640 is stored under
    // directx/d3dadapter/1/modes/width.
    db.AddULong("directx/d3dadapter/%d/modes/width", 640, 1);
    // One key can mix adds of different types, since the list holds text; GetUShort reads this
    // "800" as a number below.
    db.AddString("directx/d3dadapter/%d/modes/width", "800", 1);
    db.AddULong("directx/d3dadapter/%d/modes/width", 1024, 1);
    EXPECT_EQ(db.GetCount("directx/d3dadapter/%d/modes/width", 1), 3u);
    EXPECT_EQ(db.GetULong("directx/d3dadapter/1/modes/width", 0), 640u);
    // Here 1 is the index and "1" the argument for %s. The finished key is what counts, so it
    // finds what was added with %d.
    EXPECT_EQ(db.GetUShort("directx/d3dadapter/%s/modes/width", 1, "1"), 800u);
    EXPECT_EQ(db.GetULong("directx/d3dadapter/%d/modes/width", 2, 1), 1024u);
    try
    {
        // Indexes start at 0, so 3 is the first one past the end.
        db.GetULong("directx/d3dadapter/%d/modes/width", 3, 1);
        FAIL() << "index 3 of 3 values was found";
    }
    catch (const Detection::ResultIndexOutOfBoundException& e)
    {
        EXPECT_STREQ(e.GetErrorMsg(), "Index out of bound: 3");
    }
    const DoubleZeroString values = db.GetValues("directx/d3dadapter/%d/modes/width", 1);
    ASSERT_EQ(values.GetCount(), 3u);
    EXPECT_STREQ(values.Get(1), "800");
}

TEST(ResultDatabase, StoresKeysLowerCasedAndLooksThemUpExactly)
{
    ResultDatabase db;
    db.AddULong("directx/numd3dadapters", 2);
    // Lower-casing comes after formatting and so covers the arguments too: this is stored as
    // foo/bar.
    db.AddString("Foo/%s", "x", "BAR");
    EXPECT_EQ(db.GetULong("directx/numd3dadapters", 0), 2u);
    // Counting an unknown key gives 0, where the gets below throw.
    EXPECT_EQ(db.GetCount("DirectX/NumD3DAdapters"), 0u);
    try
    {
        db.GetULong("DirectX/NumD3DAdapters", 0);
        FAIL() << "a key with capitals was found";
    }
    catch (const Detection::ResultNotFoundException& e)
    {
        // The message keeps the capitals of the key as it was asked for.
        EXPECT_STREQ(e.GetErrorMsg(), "Result not found : DirectX/NumD3DAdapters");
    }
    try
    {
        db.GetValues("missing/%d", 7);
        FAIL() << "a missing key was found";
    }
    catch (const Detection::ResultNotFoundException& e)
    {
        EXPECT_STREQ(e.GetErrorMsg(), "Result not found : missing/7");
    }
    EXPECT_EQ(Text(db.Dump()), "directx/numd3dadapters\t2\nfoo/bar\tx\n");
}

TEST(ResultDatabase, DumpsKeysInByteOrderAndValuesInAddOrder)
{
    ResultDatabase db;
    EXPECT_EQ(Text(db.Dump()), "");
    // The bytes compare as unsigned: 0xC3 is 195 and sorts after 'z' (122). As a signed char it
    // would be -61 and come first.
    db.AddString("k/\xC3\xA9", "high");
    db.AddString("k/%d", "nine", 9);
    db.AddULong("a/%d", 5, 0);
    // Digits compare as characters, so k/10 comes before k/9.
    db.AddString("k/%d", "ten", 10);
    // Tabs and newlines inside a value are dumped unescaped, so one value can span several lines.
    db.AddString("a/%d", "x\ty\nz", 0);
    db.AddString("k/z", "zed");
    EXPECT_EQ(Text(db.Dump()), "a/0\t5\na/0\tx\ty\nz\nk/10\tten\nk/9\tnine\nk/z\tzed\n"
                               "k/\xC3\xA9\thigh\n");
}

TEST(ResultDatabase, CountsAndDumpsAnEmptyValueThatEndsACopiedList)
{
    ResultDatabase db;
    db.AddString("k", "a");
    // The empty value counts as an entry in the database itself, but GetValues and the copy
    // constructor stop at it: both give a list of one, "a".
    db.AddString("k", "");
    db.AddString("k", "b");
    EXPECT_EQ(db.GetCount("k"), 3u);
    EXPECT_EQ(Text(db.GetString("k", 1)), "");
    EXPECT_EQ(Text(db.GetString("k", 2)), "b");
    EXPECT_EQ(Text(db.Dump()), "k\ta\nk\t\nk\tb\n");
    EXPECT_EQ(db.GetValues("k").GetCount(), 1u);

    const ResultDatabase copy(db);
    // The copy has its own list, so this add raises the count of db to 4 and leaves the copy at 1.
    db.AddString("k", "later");
    EXPECT_EQ(copy.GetCount("k"), 1u);
    EXPECT_EQ(db.GetCount("k"), 4u);
}

TEST(ResultDatabase, ClearEmptiesIt)
{
    ResultDatabase db;
    // Clearing an empty database is allowed.
    db.Clear();
    db.AddBool("b", true);
    db.Clear();
    EXPECT_EQ(Text(db.Dump()), "");
    EXPECT_EQ(db.GetCount("b"), 0u);
    // Clear removes the keys along with their values, so the lookup reports an unknown key, not a
    // bad index.
    EXPECT_THROW(db.GetBool("b", 0), Detection::ResultNotFoundException);
    EXPECT_THROW(db.GetValues("b"), Detection::ResultNotFoundException);
}

// A key has room for the format's length plus 511 characters (plus 255 for GetValues and
// GetCount); a longer one is dropped on add and reads as the empty text on get.
TEST(ResultDatabase, OverLongKeysAreDroppedOrReadAsEmpty)
{
    // The format "%s" has length 2, so the room is 2 + 511 = 513 characters: this key fills it and
    // the next is one too long.
    const std::string fits(513, 'k');
    const std::string tooLong(514, 'k');
    ResultDatabase db;
    db.AddString("%s", "kept", fits.c_str());
    db.AddString("%s", "dropped", tooLong.c_str());
    EXPECT_EQ(Text(db.Dump()), fits + "\tkept\n");

    EXPECT_EQ(Text(db.GetString("%s", 0, fits.c_str())), "kept");
    EXPECT_EQ(Text(db.GetString("%s", 0, tooLong.c_str())), "");
    // With an over-long key the index is not checked either: 5 gives the empty text just as 0
    // does, and the typed gets below parse that text as false and 0.
    EXPECT_EQ(Text(db.GetString("%s", 5, tooLong.c_str())), "");
    EXPECT_FALSE(db.GetBool("%s", 0, tooLong.c_str()));
    EXPECT_EQ(db.GetULong("%s", 0, tooLong.c_str()), 0u);

    // For GetCount and GetValues the room is 2 + 255 = 257 characters.
    const std::string listFits(257, 'l');
    const std::string listTooLong(258, 'l');
    db.AddString("%s", "v", listFits.c_str());
    db.AddString("%s", "v", listTooLong.c_str());
    // At 258 characters the key still fits an add and a get, so the value is there, although
    // GetCount gives 0 for it and GetValues throws.
    EXPECT_EQ(Text(db.GetString("%s", 0, listTooLong.c_str())), "v");
    EXPECT_EQ(db.GetCount("%s", listFits.c_str()), 1u);
    EXPECT_EQ(db.GetCount("%s", listTooLong.c_str()), 0u);
    EXPECT_THROW(db.GetValues("%s", listTooLong.c_str()), Detection::ResultNotFoundException);
}

} // namespace

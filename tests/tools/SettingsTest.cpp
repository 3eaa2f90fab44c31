/*
 * Checks that settings survive being written as TOML or JSON and read back, and that bad input is
 * refused with an exact message. Configuration ties a ParameterList to variables of its own; Write
 * turns the list into text, and Read collects a text's edits in a SettingsEdit and applies them.
 * Values flattens a list to lines, so that two lists, or one list before and after, can be
 * compared as a whole. The last tests look up settings by path and check how floats are spelled.
 */
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"
#include "tests/parameters/EveryParameter.h"
#include "tools/hwprobe/JsonSettingsReader.h"
#include "tools/hwprobe/JsonSettingsWriter.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"
#include "tools/hwprobe/TomlSettingsReader.h"
#include "tools/hwprobe/TomlSettingsWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Every setting's path and value as a person reads them, in model order.
std::vector<std::string> Values(ParameterList& list)
{
    const SettingsModel model(&list);
    std::vector<std::string> values;
    // A std::function rather than an auto lambda, because the body has to call itself by name for
    // nested sections.
    std::function<void(const SettingsSection&)> walk = [&](const SettingsSection& section)
    {
        for (const Setting& setting : section.settings)
        {
            values.push_back(setting.path + " = " + model.ValueText(setting));
        }
        for (const SettingsSection& nested : section.sections)
        {
            walk(nested);
        }
    };
    walk(model.Root());
    return values;
}

// One parameter of every type, a nested list, a name that stands twice, an enum whose entries
// repeat, a name and texts beyond ASCII.
struct Configuration
{
    // The parameters work on this object's members through pointers, so the list is of use only
    // while the object lives. Tests change the members directly and see the change through the
    // list.
    Configuration()
    {
        PublishEvery(list, v, nullptr);
        // The second parameter named Int; its path becomes "Int#2", which has to be quoted in a
        // file.
        list.AddInt(20, "Int", "", &second, nullptr);
        // Indices 0 and 1 share a text, so the second is written as Low#2 to keep them apart.
        list.AddEnum(21, "Twice", "", "Low;Low;High;", &twice, nullptr);
        list.AddString(22, "Größe", "", &unicode, nullptr);
        nestedChoices.Add("X");
        nestedChoices.Add("Y");
        v.nested.AddDynamicList(2, "Modes", "Modes", "", &nestedChoices, &nestedChoice, nullptr,
                                false, true);
    }

    // Every value other than the one it was made with.
    void Change()
    {
        v.integer = 123;
        v.real = 2.5f;
        v.flag = false;
        // The quotes, the tab and the control character 7F need escapes in the written text.
        v.text = "\"quoted\"\ttab\x7f";
        v.extended = "ü";
        v.selection = 2;
        v.choice = 0;
        v.colour = RGBColorValue{1, 2, 254};
        v.vector2 = Vector2f{{-1, 1e20f}};
        v.vector3 = Vector3f{{0.1f, 0.2f, 0.3f}};
        // JSON has no literal for infinity, so this checks that the value still gets through that
        // format.
        v.vector4 = Vector4f{{std::numeric_limits<float>::infinity(), 0, 0, 1}};
        v.matrix22 = Matrix22f{{0, 1, 2, 3}};
        v.matrix33.values[4] = -7;
        v.matrix44.values[15] = 0.125f;
        v.inner = -9;
        second = 8;
        // The second Low: written as plain "Low" it would come back as index 0.
        twice = 1;
        unicode = "日本語";
        nestedChoice = 1;
    }

    EveryVariable v;
    int second = 2;
    int twice = 0;
    vek::BasicString unicode{"Grüße"};
    DoubleZeroString nestedChoices;
    int nestedChoice = 0;
    // Declared last, so it is destroyed first, while the variables its parameters point to still
    // exist.
    ParameterList list;
};

// Returns the lines of the changes made. The result is empty both when nothing differed and when
// an edit was refused, so a test that has to tell these apart passes `refusals`.
std::vector<std::string> Read(const std::string& text, ParameterList& list, bool json,
                              std::vector<std::string>* refusals = nullptr)
{
    const SettingsModel model(&list);
    SettingsEdit edit(model, "edited");
    if (json)
    {
        JsonSettingsReader::Read(text, model, edit);
    }
    else
    {
        TomlSettingsReader::Read(text, model, edit);
    }
    if (refusals != nullptr)
    {
        *refusals = edit.Refusals();
    }
    return edit.Apply();
}

std::string Write(ParameterList& list, bool json)
{
    const SettingsModel model(&list);
    // The "1.1" ends up in the first line of the TOML text, "# hwprobe 1.1 configuration"; the
    // JSON writer takes no such argument.
    return json ? JsonSettingsWriter::Write(model) : TomlSettingsWriter::Write(model, "1.1");
}

// The parameter picks the format: true for JSON, false for TOML.
class SettingsFile : public ::testing::TestWithParam<bool>
{
};

// What one list writes, another list of the same shape reads to the same values, and reading
// it again changes nothing: every type, nested lists, repeated names and entries, non-ASCII.
TEST_P(SettingsFile, RoundTripsEveryType)
{
    const bool json = GetParam();
    Configuration written;
    // Only the written side is changed, so the other list can match it only by taking the values
    // from the text.
    written.Change();
    const std::string text = Write(written.list, json);

    Configuration read;
    std::vector<std::string> refusals;
    const std::vector<std::string> changes = Read(text, read.list, json, &refusals);
    EXPECT_EQ(std::vector<std::string>(), refusals) << text;
    EXPECT_EQ(Values(written.list), Values(read.list)) << text;
    // One line for each of the 19 assignments in Change(). A setting added there raises the count;
    // a smaller number means that a value was not read or was equal already.
    EXPECT_EQ(19u, changes.size()) << text;
    EXPECT_EQ(std::vector<std::string>(), Read(text, read.list, json));
    // Values() puts both lists through the same ValueText, which could hide a fault common to
    // both, so a few variables are checked directly.
    EXPECT_EQ(1, read.twice);
    EXPECT_EQ(123, read.v.integer);
    EXPECT_EQ(8, read.second);
    EXPECT_EQ(1e20f, read.v.vector2.values[1]);
}

// GoogleTest builds the test names from these suffixes, which have to be unique and free of
// punctuation.
INSTANTIATE_TEST_SUITE_P(TomlAndJson, SettingsFile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Json" : "Toml"; });

TEST(TomlSettingsWriter, WritesNamesValuesAndTheAllowedOnes)
{
    Configuration configuration;
    const std::string text = Write(configuration.list, false);
    // Position 0 pins the heading and the first settings to the start of the text.
    EXPECT_EQ(0u, text.find("# hwprobe 1.1 configuration\nInt = -5\nFloat = 0.1\n")) << text;
    // The newline at each end makes a fragment match whole lines. The last one also shows that
    // [Nested] follows the top-level names, although its list was added before "Int#2": in TOML a
    // name written after a table heading belongs to that table.
    for (const char* line :
         {"\nEnum = \"Medium\"     # Low, Medium, High\n", "\nBool = true\n",
          "\nRGBColor = \"#FF8000\"\n", "\nVector3 = [1.5, -0.0004, 2.0]\n",
          "\nMatrix22 = [[1.0, 0.0], [0.0, 1.0]]\n", "\nDynamicList = \"B\"   # A, B\n",
          "\n\"Int#2\" = 2\n", "\nTwice = \"Low\"       # Low, Low#2, High\n",
          "\n\"Größe\" = \"Grüße\"\n\n[Nested]\nInner = 9\nModes = \"X\"   # X, Y\n"})
    {
        EXPECT_NE(std::string::npos, text.find(line)) << line << "\n" << text;
    }
}

// A refused edit names where it was, the setting, what was found and what is allowed, and
// nothing at all changes, not even the edits that were valid.
TEST(SettingsEdit, RefusesInvalidValuesAndAppliesNothing)
{
    // Columns count from 1 and point at the value, as in Enum = "Highest", whose opening quote is
    // the 8th character. Where the name itself is at fault, as with Bol or Nested, the column is
    // that of the name.
    const struct
    {
        const char* toml;
        const char* refusal;
    } cases[] = {
        {"Enum = \"Highest\"",
         "edited, line 2, column 8: Enum is \"Highest\", which is not one of its entries: Low, "
         "Medium, High."},
        {"DynamicList = \"C\"",
         "edited, line 2, column 15: DynamicList is \"C\", which is not one of the choices it "
         "offers: A, B."},
        {"Enum = 2", "edited, line 2, column 8: Enum is 2, but it takes one of its entries: Low, "
                     "Medium, High."},
        {"Int = 2147483648", "edited, line 2, column 7: Int is 2147483648, outside the whole "
                             "numbers it takes, -2147483648 to 2147483647."},
        {"Int = 1.5", "edited, line 2, column 7: Int is 1.5, but it takes a whole number."},
        {"Float = 1e39", "edited, line 2, column 9: Float is 1e+39, larger than the numbers it "
                         "takes, up to 3.40282347e+38."},
        {"Bool = \"yes\"",
         "edited, line 2, column 8: Bool is \"yes\", but it takes true or false."},
        {"RGBColor = \"#12345\"", "edited, line 2, column 12: RGBColor is \"#12345\", but it takes "
                                  "a colour as \"#RRGGBB\"."},
        {"Vector3 = [1, 2]", "edited, line 2, column 11: Vector3 is [1, 2], but it takes an "
                             "array of 3 numbers."},
        {"Matrix22 = [[1, 2], [3]]", "edited, line 2, column 12: Matrix22 is [[1, 2], [3]], but "
                                     "it takes an array of 2 rows, each an array of 2 numbers."},
        {"Bol = true", "edited, line 2, column 1: there is no setting Bol; did you mean Bool?"},
        {"Bool = false\n[Nested]\nInnr = 1",
         "edited, line 4, column 1: there is no setting Nested.Innr; did you mean Nested.Inner?"},
        {"Nested = 1", "edited, line 2, column 1: Nested is 1, but it is a table of settings; "
                       "write them below [Nested]."},
        // Beyond ASCII outside quotes and comments (U+FE0F here, on which the parser would reach
        // undefined behaviour, as on \u00F6), also after a text of several lines that ends in
        // quotes of its own.
        {"Int = 1 \xEF\xB8\x8F",
         "edited, line 2, column 9: the file is not valid TOML here: a character beyond ASCII "
         "stands outside quotes and comments."},
        {"Bool = true # \xEF\xB8\x8F \"\nInt = \"\"\"a\"\"\"\"\xEF\xB8\x8F",
         "edited, line 3, column 15: the file is not valid TOML here: a character beyond ASCII "
         "stands outside quotes and comments."},
        // A quote inside a bare value starts no text: the parser reads the value on through it.
        {"Int = 1\"\xC3\xB6\"",
         "edited, line 2, column 9: the file is not valid TOML here: a character beyond ASCII "
         "stands outside quotes and comments."},
        {"Bool = true\nBool = false",
         "edited, line 3, column 8: the file is not valid TOML here: Error while parsing key-value "
         "pair: cannot redefine existing boolean 'Bool'."},
    };
    for (const auto& edit : cases)
    {
        // Made anew for each case, so that no case depends on what an earlier one left behind.
        Configuration configuration;
        const std::vector<std::string> before = Values(configuration.list);
        std::vector<std::string> refusals;
        const std::string text = std::string("String = \"changed\"\n") + edit.toml + "\n";
        EXPECT_EQ(std::vector<std::string>(), Read(text, configuration.list, false, &refusals));
        EXPECT_EQ(std::vector<std::string>{edit.refusal}, refusals) << edit.toml;
        EXPECT_EQ(before, Values(configuration.list)) << edit.toml;
    }
}

// A value that is the setting's own is no change, even one that would be refused: an enum whose
// index names no entry exports as its index and reads back.
TEST(SettingsEdit, AnUnchangedValueIsNoChange)
{
    Configuration configuration;
    // The entries have indices 0 to 2, so 7 names none of them. The test above refuses Enum = 2
    // for being a number; Enum = 7 passes here only because it equals the current value.
    configuration.v.selection = 7;
    const std::string text = Write(configuration.list, false);
    EXPECT_NE(std::string::npos, text.find("\nEnum = 7 ")) << text;
    std::vector<std::string> refusals;
    EXPECT_EQ(std::vector<std::string>(), Read(text, configuration.list, false, &refusals));
    EXPECT_EQ(std::vector<std::string>(), refusals);
}

// In list order, whatever the order of the file.
TEST(SettingsEdit, ShowsEachChangeInAPersonsWords)
{
    Configuration configuration;
    // Nested.Modes comes before "Int#2" because the nested list was added first, though the file
    // gives them the other way round. Each line shows the old value, then the new one.
    EXPECT_EQ((std::vector<std::string>{"Float: 0.1 -> 0.25", "Enum: Medium -> High",
                                        "Nested.Modes: X -> Y", "\"Int#2\": 2 -> 3"}),
              Read("Enum = \"High\"\n\"Int#2\" = 3\nFloat = 0.25\n[Nested]\nModes = \"Y\"\n",
                   configuration.list, false));
}

TEST(JsonSettingsReader, RefusesWhatItCannotRead)
{
    // Of these refusals only the syntax error gives a position: in " tru}" the brace, at column 5,
    // is where the literal stops being true. The others name the setting or show the value
    // instead.
    const struct
    {
        const char* json;
        const char* refusal;
    } cases[] = {
        {"{\"Bool\": true, \"Bool\": false}",
         "edited: the name Bool stands twice in one object; keep one of them."},
        {"{\"Bool\":\n tru}",
         "edited, line 2, column 5: the file is not valid JSON here: syntax error while parsing "
         "value - invalid literal; last read: '\"Bool\":<U+000A> tru}'."},
        {"[1]", "edited: the file holds [1], but a configuration is an object of names and "
                "values."},
        {"{\"Nested\": {\"Inner\": null}}",
         "edited: Nested.Inner is null, but it takes a whole number."},
    };
    for (const auto& edit : cases)
    {
        Configuration configuration;
        std::vector<std::string> refusals;
        Read(edit.json, configuration.list, true, &refusals);
        EXPECT_EQ(std::vector<std::string>{edit.refusal}, refusals) << edit.json;
    }
}

TEST(SettingsModel, FindsSettingsByTheirDottedPath)
{
    Configuration configuration;
    const SettingsModel model(&configuration.list);
    std::string refusal;
    // ASSERT rather than EXPECT, since a null result would be dereferenced below.
    ASSERT_NE(nullptr, model.Find("Nested.Inner", &refusal));
    ASSERT_NE(nullptr, model.Find("\"Int#2\"", &refusal));
    // Comparing addresses proves that the path leads to the second Int and not to the first.
    EXPECT_EQ(&configuration.second,
              model.Find("\"Int#2\"", &refusal)->parameter->GetValuePointer());
    // A nested list is no setting, so Find returns null and the refusal suggests a path inside it.
    EXPECT_EQ(nullptr, model.Find("Nested", &refusal));
    EXPECT_EQ("Nested is a list of settings; name one of them, as Nested.Inner.", refusal);
    EXPECT_EQ(nullptr, model.Find("Nested.Modez", &refusal));
    EXPECT_EQ("there is no setting Nested.Modez; did you mean Nested.Modes?", refusal);
}

TEST(SettingValue, FloatTextIsTheShortestThatReadsBack)
{
    // 0.1f is not exactly 0.1, but "0.1" reads back to the same float, so no more digits are
    // needed. Whole numbers keep ".0", which marks them as floats in TOML, and negative zero keeps
    // its sign.
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-0.0f, "-0.0"},
        {1e20f, "1e+20"},
        {16777216.0f, "16777216.0"},
        {3.40282347e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::nanf(""), "nan"},
    };
    for (const auto& c : cases)
    {
        // Compares texts, not numbers, because NaN is unequal even to itself.
        EXPECT_EQ(c.text, SettingValue::FloatText(c.value)) << c.text;
    }
}

} // namespace

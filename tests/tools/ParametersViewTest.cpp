/*
 * Prints nested parameter lists through the explanation, text and JSON views and compares what
 * comes out. The views read the bound variables at the time of the call, so a test may change one
 * after SetUp. Names, values and explanations with tabs, line breaks and a carriage return check
 * that the line views keep one entry to a line and that JSON gives the characters back.
 */
#include "tools/hwprobe/ParametersView.h"
#include "tools/hwprobe/ResultsJson.h"

#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"
#include "tests/parameters/NestingAttempts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{

// A gathered list as the framework holds it: interpreters' lists as sub-lists, one nested
// deeper, with a value of each kind the views treat apart.
class ParametersViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        video.SetName("Video");
        advanced.SetName("Advanced");
        choices.Add("A");
        choices.Add("B\tC");
        video.AddInt(1, "Width", "the monitor's native width", &width, nullptr);
        video.AddEnum(2, "Quality", "", "Low;High;", &quality, nullptr);
        video.AddDynamicList(3, "Mode", "Mode", "", &choices, &mode, nullptr, false, true);
        video.AddString(5, "Title\r", "", &title, nullptr);
        // Identifier 4 comes after 5: the views keep the order of adding, not that of the
        // identifiers.
        video.AddSubList(4, &advanced, nullptr, false, true);
        // Added before advanced is reached through gathered but after it was attached to video,
        // and still shown, since video refers to the list and takes no copy.
        advanced.AddFloat(1, "Gamma", "neutral\nVideo/Forged 1: yes", &gamma, nullptr);
        gathered.AddSubList(0, &video, nullptr, false, true);
    }

    int width = 1024;
    // Selections count from 0, so 1 picks the second entry, High here.
    int quality = 1;
    int mode = 1;
    // The nearest float lies just above 2.2, so the views print 2.200000048.
    float gamma = 2.2f;
    // A text that would forge a line of the configuration if it were printed raw.
    vek::BasicString title{"x\nVideo/Fullscreen\t1"};
    // The lists come after what they point to, and so are destroyed before it.
    DoubleZeroString choices;
    ParameterList advanced;
    ParameterList video;
    ParameterList gathered;
};

TEST_F(ParametersViewTest, ExplanationsGiveEachParameterALineWithItsValueAndWhy)
{
    title.clear();
    // A line without an explanation ends at its colon, and an empty title adds nothing before it.
    // Sub-lists get no line here; they only lengthen the path.
    EXPECT_EQ("Video/Width 1024: the monitor's native width\n"
              "Video/Quality High:\n"
              "Video/Mode B\\tC:\n"
              "Video/Title\\x0D:\n"
              "Video/Advanced/Gamma 2.200000048: neutral\\nVideo/Forged 1: yes\n",
              ParametersExplained(&gathered));
}

TEST_F(ParametersViewTest, TextGivesEachParameterItsPathAndIndentsNestedLists)
{
    // A tab divides path from value, which is why a tab inside a value has to be escaped.
    EXPECT_EQ("Video/\n"
              "  Video/Width\t1024\n"
              "  Video/Quality\tHigh\n"
              "  Video/Mode\tB\\tC\n"
              "  Video/Title\\x0D\tx\\nVideo/Fullscreen\\t1\n"
              "  Video/Advanced/\n"
              "    Video/Advanced/Gamma\t2.200000048\n",
              ParametersAsText(&gathered));
    ParameterList empty;
    EXPECT_EQ("", ParametersAsText(&empty));
}

TEST_F(ParametersViewTest, JsonMirrorsTheTreeWithTypesValuesAndChoices)
{
    Detection::ResultDatabase results;
    results.AddULong("cpu/count", 2);
    const nlohmann::json json = nlohmann::json::parse(ResultsAsJson(results, &gathered));

    EXPECT_EQ(json["cpu/count"], nlohmann::json::array({"2"}));
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "Video", "type": "SubList", "parameters": [
            {"name": "Width", "type": "Int", "value": "1024"},
            {"name": "Quality", "type": "Enum", "value": "High", "choices": ["Low", "High"]},
            {"name": "Mode", "type": "DynamicList", "value": "B\tC", "choices": ["A", "B\tC"]},
            {"name": "Title\r", "type": "String", "value": "x\nVideo/Fullscreen\t1"},
            {"name": "Advanced", "type": "SubList", "parameters": [
                {"name": "Gamma", "type": "Float", "value": "2.200000048"}
            ]}
        ]}
    ])");
    // Parsed trees are compared, so layout and the order of keys do not count.
    EXPECT_EQ(expected, json["parameters"]);

    ParameterList empty;
    EXPECT_EQ("{\n  \"parameters\": []\n}\n", ResultsAsJson(Detection::ResultDatabase(), &empty));
}

// Every entry of a nested tree in a JSON view: its parameters and theirs.
unsigned JsonEntries(const nlohmann::json& parameters)
{
    unsigned entries = 0;
    for (const nlohmann::json& parameter : parameters)
    {
        // The fixture's tree would give 7: Video, its four values, Advanced and Gamma.
        entries +=
            1 + (parameter.contains("parameters") ? JsonEntries(parameter["parameters"]) : 0);
    }
    return entries;
}

// A list that would hold itself is refused however it was offered; both views show the tree
// that remains, one line or object per entry.
TEST(ParametersView, BothViewsFinishTheTreeLeftByARefusedNesting)
{
    ForEachNestingAttempt(
        [](const NestingAttempt& attempt, Nest& n)
        {
            const std::string text = ParametersAsText(&n.root);
            // One line break ends each entry, so counting them counts the entries.
            EXPECT_EQ(ShapeEntries(attempt.shape),
                      static_cast<unsigned>(std::count(text.begin(), text.end(), '\n')));
            EXPECT_EQ(ShapeEntries(attempt.shape),
                      JsonEntries(nlohmann::json::parse(ParametersAsJson(&n.root, 0))));
        });
}

} // namespace

/*
 * Exports a parameter list as archive text, mostly edits that text, imports it again and checks
 * both the returned change lines and the variables the list is bound to. An import acts on the
 * live list, so a test that needs the old state takes the text or the values first. The format
 * version is shared by the whole process; the version test moves it to 1 and has to bring it back
 * to 2.
 */
#include "tools/hwprobe/ArchiveCommands.h"
#include "archive/ArchiveError.h"
#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"
#include "tests/parameters/EveryParameter.h"
#include "tests/parameters/NestingAttempts.h"
#include "tests/parameters/ValueProbe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> Values(ParameterList& list)
{
    std::vector<std::string> values;
    for (unsigned i = 0; i < list.GetCount(); ++i)
    {
        values.push_back(ValueOf(*list.GetAt(i)));
    }
    return values;
}

// Only the first match is replaced, so a pattern must single out its record: the text has two Int
// records, and the values -5 and 9 tell them apart.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // Missing text is reported here, because importing unedited text would fail later with a
    // misleading message. The next line avoids replace, which throws for npos.
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::vector<std::string> Texts(const DoubleZeroString& strings)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < strings.GetCount(); ++i)
    {
        texts.push_back(strings.Get(i));
    }
    return texts;
}

class ConfigurationFile : public ::testing::Test
{
protected:
    ConfigurationFile()
    {
        PublishEvery(configuration, variables, nullptr);
        nestedChoices.Add("X");
        nestedChoices.Add("Y");
        // The nested list's dynamic list gets identifier 2, by which a file record below finds it.
        // Choices can thus be replaced at two levels.
        variables.nested.AddDynamicList(2, "Modes", "Modes", "", &nestedChoices, &nestedChoice,
                                        nullptr, false, true);
    }

    EveryVariable variables;
    DoubleZeroString nestedChoices;
    int nestedChoice = 0;
    // Declared last and so destroyed first, before the variables its entries write to.
    ParameterList configuration;
};

// A dynamic list's choices are replaced by the file's, so importing what was exported changes
// nothing at all.
TEST_F(ConfigurationFile, ImportingWhatWasExportedChangesNothing)
{
    const std::string text = ConfigurationText(&configuration, "archive");
    const std::vector<std::string> before = Values(configuration);
    EXPECT_EQ(std::vector<std::string>(), ImportConfigurationText(&configuration, text));
    EXPECT_EQ(before, Values(configuration));
    // An import that appended the file's choices to the two present would leave four.
    EXPECT_EQ(2u, variables.choices.GetCount());
    EXPECT_THROW(ConfigurationText(&configuration, "ini"), std::invalid_argument);
}

// Each change is the parameter's path and its record before and after.
TEST_F(ConfigurationFile, ImportShowsEachParameterItChanged)
{
    std::string text = ConfigurationText(&configuration, "archive");
    text = Replaced(text, "\"Int\": {\"Value\": -5}", "\"Int\": {\"Value\": 7}");
    text = Replaced(text, "\"Int\": {\"Value\": 9}", "\"Int\": {\"Value\": 10}");
    // The selection stays 1 and only the text of that choice changes, which still counts as a
    // change of the record.
    text = Replaced(text, "[1, \"B\"]", "[1, \"C\"]");
    // Changes come in the order of the list, so the nested parameter stands between the two of the
    // top list.
    EXPECT_EQ((std::vector<std::string>{
                  "Int: {\"Int\": {\"Value\": -5}} -> {\"Int\": {\"Value\": 7}}",
                  "Nested/Inner: {\"Int\": {\"Value\": 9}} -> {\"Int\": {\"Value\": 10}}",
                  "DynamicList: {\"DynamicList\": {\"Selection\": 1, \"Choices\": [2, {\"Choice\": "
                  "[1, \"A\"]}, {\"Choice\": [1, \"B\"]}]}} -> {\"DynamicList\": {\"Selection\": "
                  "1, \"Choices\": [2, {\"Choice\": [1, \"A\"]}, {\"Choice\": [1, \"C\"]}]}}",
              }),
              ImportConfigurationText(&configuration, text));
    EXPECT_EQ(7, variables.integer);
    EXPECT_EQ(10, variables.inner);
}

// A file holds records for some parameters only; every other parameter keeps its value, and a
// dynamic list keeps its choices. Records are found by their place or their identifier, in
// nested lists too.
TEST_F(ConfigurationFile, ReplacesTheChoicesOnlyOfTheDynamicListsTheFileHasARecordFor)
{
    // The header stops before the number, so a case appends its own count and closes the object.
    // For a nested list, header.substr(1) drops the opening brace and puts the header beside the
    // ParameterID in the object already open.
    const std::string header = "{\"ParameterListHeader\": {\"ImplementationVersion\": 2, "
                               "\"NumberOfParameters\": ";
    const std::string dynamicList = "{\"DynamicList\": {\"Selection\": 1, \"Choices\": [2, "
                                    "{\"Choice\": [1, \"A\"]}, {\"Choice\": [1, \"B\"]}]}}";
    const struct
    {
        std::string text;
        std::vector<std::string> changes;
        std::vector<std::string> choices;
        std::vector<std::string> nestedChoices;
    } cases[] = {
        {header + "0}, \"ParameterList\": []}", {}, {"A", "B"}, {"X", "Y"}},
        {header + "1}, \"ParameterList\": [{\"Parameter\": {\"ParameterID\": 0, \"Int\": "
                  "{\"Value\": 7}}}]}",
         {"Int: {\"Int\": {\"Value\": -5}} -> {\"Int\": {\"Value\": 7}}"},
         {"A", "B"},
         {"X", "Y"}},
        // The list's own choices again, from a record at another place: nothing changes.
        {header + "1}, \"ParameterList\": [{\"Parameter\": {\"ParameterID\": 16, "
                  "\"DynamicList\": {\"Selection\": 1, \"Choices\": [2, {\"Choice\": [1, "
                  "\"A\"]}, {\"Choice\": [1, \"B\"]}]}}}]}",
         {},
         {"A", "B"},
         {"X", "Y"}},
        // A record without choices empties them.
        {header + "1}, \"ParameterList\": [{\"Parameter\": {\"ParameterID\": 16, "
                  "\"DynamicList\": {\"Selection\": 0, \"Choices\": [0]}}}]}",
         {"DynamicList: " + dynamicList +
          " -> {\"DynamicList\": {\"Selection\": 0, \"Choices\": [0]}}"},
         {},
         {"X", "Y"}},
        // A nested list's dynamic list, then one of the top list behind the nested records.
        {header + "2}, \"ParameterList\": [{\"Parameter\": {\"ParameterID\": 15, " +
             header.substr(1) +
             "1}, \"ParameterList\": [{\"Parameter\": {\"ParameterID\": 2, \"DynamicList\": "
             "{\"Selection\": 0, \"Choices\": [1, {\"Choice\": [1, \"Z\"]}]}}}]}}, "
             "{\"Parameter\": {\"ParameterID\": 16, \"DynamicList\": {\"Selection\": 0, "
             "\"Choices\": [1, {\"Choice\": [1, \"C\"]}]}}}]}",
         {"Nested/Modes: {\"DynamicList\": {\"Selection\": 0, \"Choices\": [2, {\"Choice\": "
          "[1, \"X\"]}, {\"Choice\": [1, \"Y\"]}]}} -> {\"DynamicList\": {\"Selection\": 0, "
          "\"Choices\": [1, {\"Choice\": [1, \"Z\"]}]}}",
          "DynamicList: " + dynamicList +
              " -> {\"DynamicList\": {\"Selection\": 0, \"Choices\": [1, {\"Choice\": [1, "
              "\"C\"]}]}}"},
         {"C"},
         {"Z"}},
    };
    for (const auto& c : cases)
    {
        // The cases share one fixture, so the start values are put back by hand. Otherwise the
        // fifth case would begin with the choices the fourth had emptied, and its expected line,
        // which starts from A and B, would not match.
        variables.choices.Empty();
        variables.choices.Add("A");
        variables.choices.Add("B");
        nestedChoices.Empty();
        nestedChoices.Add("X");
        nestedChoices.Add("Y");
        variables.choice = 1;
        variables.integer = -5;
        nestedChoice = 0;
        EXPECT_EQ(c.changes, ImportConfigurationText(&configuration, c.text)) << c.text;
        EXPECT_EQ(c.choices, Texts(variables.choices)) << c.text;
        EXPECT_EQ(c.nestedChoices, Texts(nestedChoices)) << c.text;
    }
}

// A file of format version 1 names an enum's record "StringList": the same selection is no
// change. Reading it makes 1 the format version of the process; a version-2 file makes it 2
// again.
TEST_F(ConfigurationFile, ComparesValuesNotTheirRecordsAcrossFormatVersions)
{
    const std::string current = ConfigurationText(&configuration, "archive");
    std::string versionOne = current;
    // A nested list carries a header of its own, so the version can occur more than once. The
    // search starts over each time and ends because the replacement no longer matches; 26 is the
    // length of the text replaced.
    for (size_t at = 0;
         (at = versionOne.find("\"ImplementationVersion\": 2")) != std::string::npos;)
    {
        versionOne.replace(at, 26, "\"ImplementationVersion\": 1");
    }
    versionOne =
        Replaced(versionOne, "\"Enum\": {\"Selection\": 1}", "\"StringList\": {\"Selection\": 1}");
    // The old record is named Enum and the new one StringList, so comparing their texts would
    // report a change although the selection is 1 on both sides.
    EXPECT_EQ(std::vector<std::string>(), ImportConfigurationText(&configuration, versionOne));
    EXPECT_EQ(1u, ParameterList::GetFormatVersion());

    const std::string changed = Replaced(versionOne, "\"StringList\": {\"Selection\": 1}",
                                         "\"StringList\": {\"Selection\": 2}");
    EXPECT_EQ((std::vector<std::string>{"Enum: {\"StringList\": {\"Selection\": 1}} -> "
                                        "{\"StringList\": {\"Selection\": 2}}"}),
              ImportConfigurationText(&configuration, changed));
    EXPECT_EQ(2, variables.selection);

    // The left side is written while the process is at version 1, the right side after the file
    // has set 2, so the names differ. The line appears because the selection went from 2 to 1.
    EXPECT_EQ((std::vector<std::string>{"Enum: {\"StringList\": {\"Selection\": 2}} -> "
                                        "{\"Enum\": {\"Selection\": 1}}"}),
              ImportConfigurationText(&configuration, current));
    EXPECT_EQ(2u, ParameterList::GetFormatVersion());
}

TEST_F(ConfigurationFile, AMalformedFileChangesNothing)
{
    const std::string text = ConfigurationText(&configuration, "archive");
    const std::vector<std::string> before = Values(configuration);
    // The cut takes the end of the text, so a reader meets the fault only after the records before
    // it.
    EXPECT_THROW(ImportConfigurationText(&configuration, text.substr(0, text.size() - 4)),
                 ArchiveError);
    EXPECT_EQ(before, Values(configuration));
    // The choices are counted too, since an import replaces them and stopping midway could leave
    // them empty or doubled.
    EXPECT_EQ(2u, variables.choices.GetCount());
}

// A list that would hold itself is refused however it was offered; export and import walk the
// tree that remains to its end.
TEST(ConfigurationFileNesting, ExportAndImportFinishTheTreeLeftByARefusedNesting)
{
    ForEachNestingAttempt(
        [](const NestingAttempt&, Nest& n)
        {
            const std::string text = ConfigurationText(&n.root, "archive");
            // Changed after the export, so the import has one difference to undo. The exact list
            // of changes also shows that A is reported once; a walk that followed a list into
            // itself would not return.
            n.a = 5;
            const std::vector<std::string> changes = ImportConfigurationText(&n.root, text);
            EXPECT_EQ(1, n.a);
            EXPECT_EQ(
                std::vector<std::string>{
                    "A: {\"Int\": {\"Value\": 5}} -> {\"Int\": {\"Value\": 1}}"},
                changes);
        });
}

} // namespace

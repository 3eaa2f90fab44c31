#include "tools/hwprobe/ArchiveCommands.h"
#include "archive/ArchiveError.h"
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

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class ConfigurationFile : public ::testing::Test
{
protected:
    ConfigurationFile() { PublishEvery(configuration, variables, nullptr); }

    EveryVariable variables;
    ParameterList configuration;
};

// A dynamic list's choices are replaced by the file's, so importing what was exported changes
// nothing at all.
TEST_F(ConfigurationFile, ImportingWhatWasExportedChangesNothing)
{
    const std::string text = ConfigurationText(&configuration, "json");
    const std::vector<std::string> before = Values(configuration);
    EXPECT_EQ(std::vector<std::string>(), ImportConfigurationText(&configuration, text));
    EXPECT_EQ(before, Values(configuration));
    EXPECT_EQ(2u, variables.choices.GetCount());
    EXPECT_THROW(ConfigurationText(&configuration, "ini"), std::invalid_argument);
}

// Each change is the parameter's path and its record before and after.
TEST_F(ConfigurationFile, ImportShowsEachParameterItChanged)
{
    std::string text = ConfigurationText(&configuration, "json");
    text = Replaced(text, "\"Int\": {\"Value\": -5}", "\"Int\": {\"Value\": 7}");
    text = Replaced(text, "\"Int\": {\"Value\": 9}", "\"Int\": {\"Value\": 10}");
    text = Replaced(text, "[1, \"B\"]", "[1, \"C\"]");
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

TEST_F(ConfigurationFile, AMalformedFileChangesNothing)
{
    const std::string text = ConfigurationText(&configuration, "json");
    const std::vector<std::string> before = Values(configuration);
    EXPECT_THROW(ImportConfigurationText(&configuration, text.substr(0, text.size() - 4)),
                 ArchiveError);
    EXPECT_EQ(before, Values(configuration));
    EXPECT_EQ(2u, variables.choices.GetCount());
}

// A list that would hold itself is refused however it was offered; export and import walk the
// tree that remains to its end.
TEST(ConfigurationFileNesting, ExportAndImportFinishTheTreeLeftByARefusedNesting)
{
    ForEachNestingAttempt(
        [](const NestingAttempt&, Nest& n)
        {
            const std::string text = ConfigurationText(&n.root, "json");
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

/*
 * Checks how a logger formats a message and passes it to its registered outputs. Recording outputs
 * share one journal, so a single vector shows who was called, in which order and with what. The
 * tests cover order, removal, repeated or null registration and the length limit of a message.
 */
#include "log/Logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Records what it receives, tagged with its own name so that the dispatch order shows.
class RecordingOutput : public Log::ILogOutput
{
public:
    RecordingOutput(const char* name, std::vector<std::string>& journal)
        : name(name), journal(journal)
    {
    }

    void Write(int level, const char* category, const time_t* when, const char* text) override
    {
        // A warning reaching the output named first is stored as "first:2:Cat:n=3 x".
        journal.push_back(name + ":" + std::to_string(level) + ":" + category + ":" + text);
        // Copies the time itself, so a test can look at it after the logging call has returned.
        lastTime = *when;
    }

    time_t lastTime = 0;

private:
    std::string name;
    // Refers to the test's vector, which is declared before the outputs and so outlives them.
    std::vector<std::string>& journal;
};

using ::testing::ElementsAre;

TEST(Logger, DispatchesToEveryOutputInOrderWithLevelAndCategory)
{
    std::vector<std::string> journal;
    RecordingOutput first("first", journal), second("second", journal), third("third", journal);
    Log::Logger logger;
    logger.AddLogOutput(&first);
    logger.AddLogOutput(&second);
    logger.AddLogOutput(&third);

    logger.Log(Log::LevelWarning, "Cat", "n=%d %s", 3, "x");
    EXPECT_THAT(journal,
                ElementsAre("first:2:Cat:n=3 x", "second:2:Cat:n=3 x", "third:2:Cat:n=3 x"));
    EXPECT_NE(0, first.lastTime);

    journal.clear();
    logger.RemoveLogOutput(&second);
    logger.LogInfo("Cat", "%s", "info");
    EXPECT_THAT(journal, ElementsAre("first:4:Cat:info", "third:4:Cat:info"));
}

TEST(Logger, IgnoresDuplicatesNullAndUnknownOutputs)
{
    std::vector<std::string> journal;
    RecordingOutput only("a", journal), stranger("b", journal);
    Log::Logger logger;
    logger.AddLogOutput(&only);
    logger.AddLogOutput(&only);
    logger.AddLogOutput(nullptr);
    // This output was never added, so removing it must leave the registered one in place.
    logger.RemoveLogOutput(&stranger);

    logger.Log(Log::LevelError, "C", "once");
    EXPECT_THAT(journal, ElementsAre("a:1:C:once"));

    journal.clear();
    logger.RemoveLogOutput(&only);
    logger.Log(Log::LevelError, "C", "never");
    EXPECT_TRUE(journal.empty());
}

TEST(Logger, Delivers2047CharactersAndDropsLongerMessages)
{
    std::vector<std::string> journal;
    RecordingOutput output("o", journal);
    Log::Logger logger;
    logger.AddLogOutput(&output);

    // With its terminator this text takes 2048 bytes; one more character is already too many.
    const std::string longest(2047, 'x');
    logger.Log(Log::LevelInfo, "C", "%s", longest.c_str());
    ASSERT_EQ(1u, journal.size());
    EXPECT_EQ("o:4:C:" + longest, journal[0]);

    const time_t stamp = output.lastTime;
    // Back to zero, so that a later delivery would show here as well as in the journal.
    output.lastTime = 0;
    logger.Log(Log::LevelInfo, "C", "%s", std::string(2048, 'y').c_str());
    // Each argument fits alone, but together they make 2049 characters: the limit applies to the
    // formatted result.
    logger.Log(Log::LevelInfo, "C", "%s%s", longest.c_str(), "zz");
    EXPECT_EQ(1u, journal.size());
    EXPECT_EQ(0, output.lastTime);
    EXPECT_NE(0, stamp);
}

} // namespace

/*
 * Drives the framework object through CreateApplication and ReleaseApplication and judges it by
 * its log lines, its Output text and the exceptions that leave Run, Save and the load calls. The
 * main fixture makes one object per test and attaches a recording output before the test body
 * starts. Tests then hand in a host database or interpreter that throws on purpose, to see the
 * failure logged and turned into DetectionFailedException. Two further groups cover the default
 * log file. The host's objects stay the test's own, so an interpreter on the stack must outlive
 * the application that releases it.
 */
#include "detection/DetectionFailedException.h"
#include "detection/IApplication.h"
#include "detection/IInterpreter.h"
#include "detection/IInterpreterDescriptor.h"
#include "detection/ResultNotFoundException.h"
#include "log/ILogOutput.h"
#include "platform/ProgramPath.h"
#include "results/ResultDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Keeps log lines in memory, so tests can compare their exact text, order and number.
class RecordingOutput : public Log::ILogOutput
{
public:
    // The time is dropped because it differs from run to run. Level 4, category
    // "Detection::Application" and text "Running tests..." become "4 Detection::Application
    // Running tests...".
    void Write(int level, const char* category, const time_t*, const char* text) override
    {
        lines.push_back(std::to_string(level) + " " + category + " " + text);
    }
    std::vector<std::string> lines;
};

// A host database whose Clear fails with a chosen framework exception.
template <class Failure> class FailingDatabase : public Detection::ResultDatabase
{
public:
    // Only the pointer is kept, so the text must live as long as this object; the tests pass
    // string literals.
    explicit FailingDatabase(const char* message) : message(message) {}
    // Run clears the database before it runs any test, so throwing here ends a run right after its
    // first progress message.
    void Clear() override { throw Failure(message); }

private:
    const char* message;
};

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line endings as they were written, so the content is the same text on
    // platforms that would translate them.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

bool FileExists(const std::string& path)
{
    // Opening for reading does not create the file, so the check itself leaves nothing behind. An
    // empty file counts as existing.
    return std::ifstream(path).good();
}

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is attached before the test body runs, so messages from the first call onwards
        // are recorded.
        CreateApplication(&app);
        app->AddLogOutput(&log);
    }
    // Release nulls the slot and accepts a null one, so a test may release the application itself
    // and still pass through here.
    void TearDown() override { ReleaseApplication(&app); }

    // Runs and returns the message of the DetectionFailedException it must throw.
    std::string RunExpectingFailure()
    {
        try
        {
            app->Run();
        }
        catch (const Detection::DetectionFailedException& failure)
        {
            return failure.GetErrorMsg();
        }
        // FAIL would return from the function without a value, which does not compile here.
        // ADD_FAILURE records the failure and goes on to the return.
        ADD_FAILURE() << "Run did not throw DetectionFailedException";
        return std::string();
    }

    // It must start as null: CreateApplication destroys whatever object the slot already holds.
    Detection::IApplication* app = nullptr;
    // As a fixture member it is destroyed after TearDown, so it is still there while the
    // application is being released.
    RecordingOutput log;
};

TEST_F(ApplicationTest, NamesItselfAndItsVersionBeforeAnythingIsLoaded)
{
    EXPECT_STREQ("Detection", app->Name());
    // The f suffix matters to the exact comparison: 1.1 as a double is not equal to the nearest
    // float.
    EXPECT_EQ(1.1f, app->Version());
    EXPECT_EQ("", app->GetLoadedPluginsInfo());
    EXPECT_NE(nullptr, app->GetParameterList());
}

TEST_F(ApplicationTest, RunWithNothingLoadedWritesTheFiveProgressMessages)
{
    // Nothing is loaded: the test program's folder holds the bundled plug-ins.
    app->Run();
    // ElementsAre also checks the count, so an extra message, such as a warning, fails the test.
    EXPECT_THAT(log.lines, ElementsAre("4 Detection::Application Clearing result database.",
                                       "4 Detection::Application Running tests...",
                                       "4 Detection::Application Finished running tests.",
                                       "4 Detection::Application Interpreting results...",
                                       "4 Detection::Application Finished interpretation."));
    EXPECT_EQ("", app->Output());
}

TEST_F(ApplicationTest, RunClearsAndOutputDumpsTheHostDatabase)
{
    Detection::ResultDatabase hostDatabase;
    // The key is a pattern filled in by the last argument, so this entry is stored for index 1 and
    // has to be counted with index 1 below.
    hostDatabase.AddString("stale/%d", "old", 1);
    app->SetResultDatabase(&hostDatabase);
    // Passing null leaves the earlier database in place: the run still clears hostDatabase, and
    // Output still reads from it.
    app->SetResultDatabase(nullptr);
    app->Run();
    EXPECT_EQ(0u, hostDatabase.GetCount("stale/%d", 1));

    // Added after the run, because Run would have cleared it. The pattern "a/%d" with index 0
    // gives the key "a/0", and Output writes key, tab, value and newline.
    hostDatabase.AddULong("a/%d", 5, 0);
    EXPECT_EQ("a/0\t5\n", app->Output());
}

TEST_F(ApplicationTest, FrameworkFailureIsLoggedLiterallyAndRethrownAsDetectionFailed)
{
    // The "%s" in the message is a trap: used as a format string, it would make the logger read an
    // argument that was never passed.
    FailingDatabase<Detection::DetectionFailedException> broken("disk 100%s full");
    app->SetResultDatabase(&broken);

    EXPECT_EQ("disk 100%s full", RunExpectingFailure());
    // "Running tests..." is absent, which shows that the failed Clear stopped the run before the
    // tests.
    EXPECT_THAT(log.lines, ElementsAre("4 Detection::Application Clearing result database.",
                                       "1 Detection::Application Detection failed!",
                                       "1 Detection::Application disk 100%s full"));
}

TEST_F(ApplicationTest, EscapedResultLookupIsWarnedAboutFirst)
{
    // The exception gets the bare key and puts "Result not found : " in front of it, so the
    // expected texts are longer than this argument.
    FailingDatabase<Detection::ResultNotFoundException> broken("cpu/speed");
    app->SetResultDatabase(&broken);

    EXPECT_EQ("Result not found : cpu/speed", RunExpectingFailure());
    // The warning, at level 2, comes before the two level 1 lines and appears for a lookup failure
    // only; the test above gets no such line.
    EXPECT_THAT(log.lines,
                ElementsAre("4 Detection::Application Clearing result database.",
                            "2 Detection::Application This exception should have been caught in "
                            "the interpreter!",
                            "1 Detection::Application Detection failed!",
                            "1 Detection::Application Result not found : cpu/speed"));
}

// A host interpreter whose Interpret and Save look up a result that is not there.
class LookingUpInterpreter : public Detection::IInterpreterDescriptor
{
public:
    PluginManagerAPI::IPluginObject* CreateInstance() override { return new Instance; }
    void ReleaseInstance(PluginManagerAPI::IPluginObject* instance) override { delete instance; }
    // Nothing to free: the descriptor is a local variable of the test.
    void Release() override {}
    const char* GetName() override { return "Lookup"; }
    PluginManagerAPI::PluginID GetPluginID() override { return 9; }
    int GetVersion() override { return 1; }

private:
    class Instance : public Detection::IInterpreter
    {
    public:
        ParameterList* GetParameterList() override { return nullptr; }
        void Interpret(const Detection::IResultDatabase*) override { Fail("video/%d"); }
        void Save() override { Fail("saved/%d"); }

    private:
        // The key goes into the exception as it stands, with "%d" not filled in, so the test also
        // shows that the message is never treated as a format.
        [[noreturn]] static void Fail(const char* key)
        {
            throw Detection::ResultNotFoundException(vek::BasicString(key));
        }
    };
};

TEST_F(ApplicationTest, AnInterpretersEscapedLookupIsTranslatedWhileRunningAndSaving)
{
    LookingUpInterpreter interpreter;
    app->RegisterInterpreter(&interpreter);
    const std::string warning =
        "2 Detection::Application This exception should have been caught in the interpreter!";

    EXPECT_EQ("Result not found : video/%d", RunExpectingFailure());
    // Only the last three lines are compared, since the progress messages of the run come before
    // them.
    EXPECT_THAT(std::vector<std::string>(log.lines.end() - 3, log.lines.end()),
                ElementsAre(warning, "1 Detection::Application Detection failed!",
                            "1 Detection::Application Result not found : video/%d"));

    // Emptied so that the comparison after Save sees the lines of Save alone.
    log.lines.clear();
    try
    {
        app->Save();
        ADD_FAILURE() << "Save did not throw DetectionFailedException";
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        EXPECT_STREQ("Result not found : saved/%d", failure.GetErrorMsg());
    }
    EXPECT_THAT(log.lines, ElementsAre(warning, "1 Detection::Application Detection failed!",
                                       "1 Detection::Application Result not found : saved/%d"));
    ReleaseApplication(&app); // while the interpreter it releases still exists
}

TEST_F(ApplicationTest, AnUnknownProgramDirectoryRefusesTheSearchInsteadOfWalkingFromTheRoot)
{
    // An empty override makes the program's directory count as unknown. Both load calls must then
    // throw instead of searching from an empty path.
    platform::OverrideProgramDirectory("");
    for (void (Detection::IApplication::*load)() :
         {&Detection::IApplication::LoadTestDLLs, &Detection::IApplication::LoadInterpreterDLLs})
    {
        EXPECT_THROW((app->*load)(), Detection::DetectionFailedException);
    }
    // The override outlives this test unless it is undone. EXPECT_THROW, unlike ASSERT_THROW, lets
    // the test reach this line even when a check fails.
    platform::OverrideProgramDirectory(nullptr);

    EXPECT_EQ("", app->GetLoadedPluginsInfo());
    // Two failed loads log two lines each. Index 1 is therefore the message of the first load, the
    // one looking for "*.tst".
    ASSERT_EQ(4u, log.lines.size());
    EXPECT_EQ("1 Detection::Application The application exited because it failed to load the "
              "following library:\r\n*.tst (the program's own directory cannot be determined)",
              log.lines[1]);
}

TEST_F(ApplicationTest, RemovedOutputHearsNothingMore)
{
    // SetUp attached the output, so an empty list after a full run proves the removal.
    app->RemoveLogOutput(&log);
    app->Run();
    EXPECT_TRUE(log.lines.empty());
}

// Removes both log files after the test, whether or not they were created, so that a leftover
// cannot influence the next run.
class DefaultLogOutputTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        std::remove(first.c_str());
        std::remove(second.c_str());
    }
    const std::string first = ::testing::TempDir() + "hwprobe-app-first.log";
    const std::string second = ::testing::TempDir() + "hwprobe-app-second.log";
};

TEST_F(DefaultLogOutputTest, IsCreatedOnceAndClosedWhenTheSlotIsReused)
{
    Detection::IApplication* app = nullptr;
    CreateApplication(&app);
    app->UseDefaultLogOutput(first.c_str());
    // The first call wins: this one neither switches the log to the second path nor creates a file
    // there.
    app->UseDefaultLogOutput(second.c_str());
    app->Run();
    EXPECT_FALSE(FileExists(second));

    // Creating into the same slot destroys the old object, which closes (flushes) its log.
    EXPECT_EQ(app, CreateApplication(&app));
    EXPECT_NE(nullptr, app);
    // Read while the new application is alive, so the text can only have reached the file through
    // the destruction of the old one.
    EXPECT_THAT(ReadFile(first), HasSubstr("-Detection::Application- Finished interpretation."));

    ReleaseApplication(&app);
    EXPECT_EQ(nullptr, app);
    // A second release finds a null slot and must leave it null.
    ReleaseApplication(&app);
    EXPECT_EQ(nullptr, app);
}

TEST(DefaultLogOutput, UnopenablePathIsNotAnError)
{
    Detection::IApplication* app = nullptr;
    CreateApplication(&app);
    // The directory does not exist, so the file cannot be opened. The path is a temporary whose
    // characters last only until this call returns.
    app->UseDefaultLogOutput((::testing::TempDir() + "missing-dir-hwprobe/x.log").c_str());
    EXPECT_NO_THROW(app->Run());
    ReleaseApplication(&app);
}

} // namespace

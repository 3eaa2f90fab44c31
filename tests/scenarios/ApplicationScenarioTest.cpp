// Runs in a scenario folder beside hwprobe and that folder's plug-in modules; CTest picks the
// suite that fits the folder.

#include "detection/DetectionFailedException.h"
#include "detection/IApplication.h"
#include "detection/IInterpreter.h"
#include "detection/IInterpreterDescriptor.h"
#include "log/ILogOutput.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "platform/ProgramPath.h"
#include "pluginmanager/SearchPattern.h"
#include "tests/fixtures/DebugCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Detection::DetectionFailedException;
using Detection::IApplication;

// Keeps each log line as "level category text". The time is left out, so tests can compare whole
// lines with literals.
class LogCapture : public Log::ILogOutput
{
public:
    void Write(int level, const char* category, const time_t*, const char* text) override
    {
        lines.push_back(std::to_string(level) + " " + category + " " + text);
    }

    // The lines of one category, in order.
    std::vector<std::string> Of(const std::string& category) const
    {
        std::vector<std::string> found;
        for (const std::string& line : lines)
        {
            // Position 2 skips the level and its space, which works while levels have one digit.
            // The space after the category makes the match exact: without it "Detection::Test"
            // would also match lines of "Detection::TestManager".
            if (line.compare(2, category.size() + 1, category + " ") == 0)
            {
                found.push_back(line);
            }
        }
        return found;
    }

    std::vector<std::string> lines;
};

// Records progress as "completed/total", asking the manager at the moment of each call.
class CountingObserver : public Detection::TestManager::TestObserver
{
public:
    void OnTestCompleted(Detection::TestManager* manager) override
    {
        // The count already includes the test that has just finished, so the first entry of four
        // tests is "1/4".
        seen.push_back(std::to_string(manager->GetNumTestCompleted()) + "/" +
                       std::to_string(manager->GetNumTests()));
    }
    std::vector<std::string> seen;
};

// The framework object of one test, with its log and the debugger output captured.
class Scenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is attached before anything is loaded, so messages from loading are captured
        // too. The application holds a pointer to it, which is why TearDown releases the
        // application while the log still exists.
        CreateApplication(&application);
        application->AddLogOutput(&log);
    }
    void TearDown() override
    {
        // The release comes first because it is what unloads the modules. Several tests have
        // already released the application themselves, so a second release through the same
        // pointer has to be harmless.
        ReleaseApplication(&application);
        EXPECT_TRUE(debug.AllModulesUnloaded());
    }

    // A file of this folder as the test manager names it.
    static std::string Beside(const char* name)
    {
        // The name is appended directly, so the directory from SearchPattern has to end with a
        // separator.
        return PluginManagerAPI::SearchPattern(platform::GetProgramDirectory(), "", true)
                   .directory +
               name;
    }

    // The message of the DetectionFailedException that `call` throws ("" if none).
    template <class Call> static std::string FailureOf(Call call)
    {
        // Exceptions of other types are not caught here: they leave the helper and fail the test,
        // or reach the test's own handler.
        try
        {
            call();
        }
        catch (const DetectionFailedException& failure)
        {
            return failure.GetErrorMsg();
        }
        return std::string();
    }

    DebugCapture debug;
    LogCapture log;
    IApplication* application = nullptr;
};

using Ordered = Scenario;

TEST_F(Ordered, RunsTestsAfterTheirDependenciesThenTheInterpreters)
{
    CountingObserver observer;
    application->AddTestObserver(&observer);
    application->LoadTestDLLs();
    application->LoadInterpreterDLLs();
    application->Run();

    const std::string category = "Detection::TestManager";
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    // The run order 3, 2, 4, 1 comes from the dependencies and differs from the order in which the
    // plug-ins are listed below.
    EXPECT_EQ((std::vector<std::string>{
                  "4 " + category + " Test(ID=3 Name=T3 Version=3) ran with success.",
                  "4 " + category + " Test(ID=2 Name=T2 Version=2) ran with success.",
                  "4 " + category + " Test(ID=4 Name=T4 Version=4) ran with success.",
                  "4 " + category + " Test(ID=1 Name=T1 Version=1) ran with success.",
              }),
              log.Of(category));
    EXPECT_EQ((std::vector<std::string>{"4 Detection::InterpreterManager Interpreter(ID=50 "
                                        "Name=Video Version=3) ran with success."}),
              log.Of("Detection::InterpreterManager"));
    // The observer hears of tests only: four calls, although an interpreter ran as well.
    EXPECT_EQ((std::vector<std::string>{"1/4", "2/4", "3/4", "4/4"}), observer.seen);
    EXPECT_NE(std::string::npos,
              std::string(application->Output().c_str()).find("fixture/4/version"));
    // Interpreters are listed before tests, even though the tests were loaded first.
    EXPECT_EQ("Video , V.3\r\nT1 , V.1\r\nT2 , V.2\r\nT3 , V.3\r\nT4 , V.4\r\n",
              std::string(application->GetLoadedPluginsInfo().c_str()));

    application->Save();
    EXPECT_EQ(1, debug.Count("fixture Video: Save\n"));
}

// An interpreter the host registers itself; it publishes a list named after itself.
class HostInterpreter : public Detection::IInterpreterDescriptor
{
public:
    // The vector is held by reference and shared between hosts, so it must outlive them; sharing
    // it shows the order in which they save.
    HostInterpreter(int id, const char* name, std::vector<std::string>& saved)
        : id(id), name(name), saved(saved)
    {
        list.SetName(name);
    }
    // Instances are short-lived and belong to this descriptor: the caller hands each one back
    // through ReleaseInstance, which deletes it.
    PluginManagerAPI::IPluginObject* CreateInstance() override { return new Instance(*this); }
    void ReleaseInstance(PluginManagerAPI::IPluginObject* instance) override { delete instance; }
    // Counts instead of deleting, because the tests keep this object on the stack.
    void Release() override { ++released; }
    const char* GetName() override { return name; }
    PluginManagerAPI::PluginID GetPluginID() override { return id; }
    int GetVersion() override { return 7; }

    // Lives in the descriptor, not in an Instance, so that it stays valid after the instance is
    // gone: the application's gathered list refers to it.
    ParameterList list;
    int released = 0;

private:
    class Instance : public Detection::IInterpreter
    {
    public:
        explicit Instance(HostInterpreter& host) : host(host) {}
        ParameterList* GetParameterList() override { return &host.list; }
        // Reads no results, so the published list carries nothing but its name.
        void Interpret(const Detection::IResultDatabase*) override {}
        void Save() override { host.saved.push_back(host.name); }

    private:
        HostInterpreter& host;
    };

    int id;
    const char* name;
    std::vector<std::string>& saved;
};

TEST_F(Ordered, HostInterpreterComesFirstAndKeepsItsIdentifier)
{
    std::vector<std::string> saved;
    // Takes identifier 50, the one the module's Video interpreter uses. It is registered before
    // the modules are loaded, so the later one is refused.
    HostInterpreter host(50, "Host", saved);
    application->RegisterInterpreter(&host);
    application->LoadInterpreterDLLs();

    // The module's interpreter has the same identifier: refused, and its module freed.
    EXPECT_EQ(1, debug.Count("Failed to register plugin: Video(A plugin with the same PluginID is "
                             "already registered.)\n"));
    // Checked before the release below, to show that the refused module is freed at once and not
    // at the end.
    EXPECT_EQ(1, debug.Count("fixture fixture_interpreter: unloaded\n"));
    EXPECT_EQ("Host , V.7\r\n", std::string(application->GetLoadedPluginsInfo().c_str()));
    // Released here and not left to TearDown: the application still refers to host, a local that
    // is gone by then, and the count below needs the release to have happened.
    ReleaseApplication(&application);
    EXPECT_EQ(1, host.released);
}

using Whole = Scenario;

TEST_F(Whole, GathersWhatRegisteredAndLoadedInterpretersPublishAndLetsThemSave)
{
    std::vector<std::string> saved;
    // One host is registered before the modules are loaded and one after, so the expected order
    // shows that interpreters run in order of registration, wherever they come from.
    HostInterpreter before(70, "Before", saved);
    HostInterpreter after(71, "After", saved);
    application->RegisterInterpreter(&before);
    application->LoadTestDLLs();
    application->LoadInterpreterDLLs();
    application->RegisterInterpreter(&after);
    application->Run();
    // The second run shows that running again repeats every interpreter and adds to the gathered
    // list instead of replacing it.
    application->Run();

    const std::string ran = "4 Detection::InterpreterManager Interpreter(ID=";
    const std::vector<std::string> once = {
        ran + "70 Name=Before Version=7) ran with success.",
        ran + "60 Name=Video Version=3) ran with success.",
        ran + "61 Name=Quiet Version=1) ran with success.",
        ran + "62 Name=Sound Version=2) ran with success.",
        ran + "71 Name=After Version=7) ran with success.",
    };
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(twice, log.Of("Detection::InterpreterManager"));

    // Numbered from 0 in publishing order, again on the second run; Quiet publishes nothing.
    ParameterList* gathered = application->GetParameterList();
    const std::vector<std::string> names = {"Before", "Video", "Sound", "After"};
    // Two runs of four published lists make 8. It is an ASSERT because the code below reads
    // entries by index.
    ASSERT_EQ(2 * names.size(), gathered->GetCount());
    for (unsigned i = 0; i < gathered->GetCount(); ++i)
    {
        SCOPED_TRACE(i);
        Parameter* parameter = gathered->GetAt(i);
        // For example, entry 5 is number 1 of the second run (5 % 4 = 1) and has to be Video
        // again.
        EXPECT_EQ(static_cast<int>(i % names.size()), parameter->GetID());
        EXPECT_EQ(names[i % names.size()], parameter->GetName());
    }

    // A loaded interpreter's list holds what it read from the tests' results.
    ParameterList* video = nullptr;
    // Entry 1 is Video's list from the first run. The pointer is checked before use, so a missing
    // list fails the test instead of crashing it.
    gathered->GetAt(1)->GetList(&video);
    ASSERT_NE(nullptr, video);
    int t4Version = 0;
    video->FindByID(1)->GetInt(&t4Version);
    EXPECT_EQ(4, t4Version);

    application->Save();
    // Each interpreter saves once, although it ran twice. The hosts report in this vector, the
    // modules' interpreters on the debugger output.
    EXPECT_EQ((std::vector<std::string>{"Before", "After"}), saved);
    for (const char* name : {"Video", "Quiet", "Sound"})
    {
        EXPECT_EQ(1, debug.Count(std::string("fixture ") + name + ": Save\n"));
    }
    // The gathered list refers to the host's lists: it goes first.
    ReleaseApplication(&application);
    // Release comes once for each registered descriptor, however many runs there were.
    EXPECT_EQ(1, before.released);
    EXPECT_EQ(1, after.released);
}

using ResultNotFound = Scenario;

TEST_F(ResultNotFound, WarnsThenFailsWithTheLookupsMessage)
{
    application->LoadTestDLLs();
    const std::string message = FailureOf([this] { application->Run(); });
    EXPECT_EQ("Result not found : fixture/missing/40", message);
    const std::string category = "Detection::Application";
    const std::vector<std::string> lines = log.Of(category);
    // Two progress lines, a warning and two error lines. The ASSERT also guards the iterator
    // arithmetic below, which needs at least two lines.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ((std::vector<std::string>{
                  "2 " + category + " This exception should have been caught in the interpreter!",
                  "1 " + category + " Detection failed!",
                  "1 " + category + " " + message,
              }),
              std::vector<std::string>(lines.begin() + 2, lines.end()));
}

using TestFailed = Scenario;

TEST_F(TestFailed, FailsWithTheTestsMessage)
{
    application->LoadTestDLLs();
    EXPECT_EQ("Fixture Failer failed", FailureOf([this] { application->Run(); }));
    const std::string category = "Detection::Application";
    const std::vector<std::string> lines = log.Of(category);
    // One line fewer than for a missing result: the failure comes from a test, so the warning
    // about interpreters is absent.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("1 " + category + " Detection failed!", lines[2]);
    EXPECT_EQ("1 " + category + " Fixture Failer failed", lines[3]);
}

using BadModule = Scenario;

TEST_F(BadModule, IsRefusedNamingItsPathAndTheGoodModuleStaysUntilRelease)
{
    const std::string path = Beside("x.tst");
    EXPECT_EQ("The application exited because it failed to load the following library:\r\n" + path,
              FailureOf([this] { application->LoadTestDLLs(); }));
    // Compares the whole log: loading failed before any run, so there are no progress lines.
    EXPECT_EQ((std::vector<std::string>{
                  "4 Detection::TestManager Failed to load the following dll: " + path,
                  "1 Detection::Application Detection failed!",
                  "1 Detection::Application The application exited because it failed to load the "
                  "following library:\r\n" +
                      path,
              }),
              log.lines);
    // The refusal does not undo what was loaded: the good plug-in is still registered and its
    // module still in memory.
    EXPECT_EQ("Good , V.1\r\n", std::string(application->GetLoadedPluginsInfo().c_str()));
    EXPECT_EQ(0, debug.Count("fixture fixture_good: unloaded\n"));

    // Released explicitly so that the unloading can be counted inside the test.
    ReleaseApplication(&application);
    EXPECT_EQ(1, debug.Count("Releasing " + Beside("a.tst") + ".\n"));
    EXPECT_EQ(1, debug.Count("fixture fixture_good: unloaded\n"));
}

// An exception from outside the framework's family passes through to the host unchanged and
// unlogged; the host that catches it goes on: the same detection fails the same way again, and
// releasing the framework object unloads every module.
using ForeignException = Scenario;

TEST_F(ForeignException, ReachesTheHostUnchangedAndTheHostGoesOn)
{
    application->LoadTestDLLs();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            application->Run();
            // ADD_FAILURE records the failure and goes on, so the second attempt and the checks
            // after the loop still run; FAIL would return here.
            ADD_FAILURE() << "Run did not throw";
        }
        catch (const std::runtime_error& failure)
        {
            EXPECT_STREQ("Fixture Foreign broke", failure.what());
        }
    }
    // Two runs of two progress lines each, and no failure logged.
    EXPECT_EQ(4u, log.Of("Detection::Application").size());
    EXPECT_EQ("Foreign , V.1\r\n", std::string(application->GetLoadedPluginsInfo().c_str()));
}

using ThrownInt = Scenario;

TEST_F(ThrownInt, FromAnInterpreterReachesTheHostAndTheTestsResultsStay)
{
    application->LoadTestDLLs();
    application->LoadInterpreterDLLs();
    // A handler of its own, since FailureOf catches only DetectionFailedException and an int would
    // pass through it.
    try
    {
        application->Run();
        ADD_FAILURE() << "Run did not throw";
    }
    catch (int thrown)
    {
        EXPECT_EQ(71, thrown);
    }
    // The tests finish before the interpreters start, so their results are already stored when the
    // interpreter throws.
    EXPECT_EQ("fixture/1/version\t1\n", std::string(application->Output().c_str()));
    // Searches for the failure message instead of counting lines, so the check does not depend on
    // how many progress lines there are.
    for (const std::string& line : log.Of("Detection::Application"))
    {
        EXPECT_EQ(std::string::npos, line.find("Detection failed!"));
    }
}

// A plug-in whose CreateInstance gives null fails the detection like a failing plug-in.
using HollowTest = Scenario;

TEST_F(HollowTest, FailsTheRunNamingThePlugIn)
{
    application->LoadTestDLLs();
    const std::string message = "The plug-in Hollow (ID=72) created no working object.";
    EXPECT_EQ(message, FailureOf([this] { application->Run(); }));
    const std::vector<std::string> lines = log.Of("Detection::Application");
    // Two progress lines, "Detection failed!" and the message, which is why the message is at
    // index 3.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("1 Detection::Application " + message, lines[3]);
}

using HollowInterpreter = Scenario;

TEST_F(HollowInterpreter, FailsTheRunAndTheSaveNamingThePlugIn)
{
    application->LoadTestDLLs();
    application->LoadInterpreterDLLs();
    const std::string message = "The plug-in Hollow Interpreter (ID=73) created no working object.";
    EXPECT_EQ(message, FailureOf([this] { application->Run(); }));
    // Saving needs a working object too, so it fails by itself with the same message, even after
    // the failed run.
    EXPECT_EQ(message, FailureOf([this] { application->Save(); }));
    // The failing interpreter leaves no entry behind in the gathered list.
    EXPECT_EQ(0u, application->GetParameterList()->GetCount());
}

// A module that cannot be unloaded: freeing it is reported on the debugger output as for any
// module and nothing fails; it stays in memory, and a later framework object takes it up again.
TEST(Pinned, StaysLoadedWithoutAnErrorAndServesTheNextFrameworkObject)
{
    // Uses a plain TEST instead of the Scenario fixture, whose TearDown demands that all modules
    // are unloaded; this one never is.
    DebugCapture debug;
    for (int round = 0; round < 2; ++round)
    {
        // Each round gets a new framework object, so the second one meets a module that is already
        // in memory.
        IApplication* application = nullptr;
        CreateApplication(&application);
        application->LoadTestDLLs();
        application->Run();
        EXPECT_EQ("fixture/74/version\t1\n", std::string(application->Output().c_str()));
        ReleaseApplication(&application);
    }
    // Releasing the plug-in happens once per framework object, but the module reports loading once
    // in total, because the second round finds it still loaded.
    EXPECT_EQ(2, debug.Count("fixture Pinned: Release\n"));
    EXPECT_EQ(1, debug.Count("fixture fixture_pinned: loaded\n"));
    EXPECT_EQ(0, debug.Count("fixture fixture_pinned: unloaded\n"));
    EXPECT_EQ(
        2,
        debug.Count(
            "Releasing " +
            PluginManagerAPI::SearchPattern(platform::GetProgramDirectory(), "", true).directory +
            "pinned.tst.\n"));
}

} // namespace

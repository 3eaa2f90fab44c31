/*
 * Runs an interpreter manager on in-process interpreters and checks the order of calls, the log,
 * the handing back of working objects and the gathered parameter lists. A Reader is the
 * descriptor; the manager asks it for an Instance, uses that and gives it back. Instances report
 * into the shared globals calls and live, which the tests read afterwards. Readers must be
 * declared before the manager, so that they are destroyed after it.
 */
#include "detection/InterpreterManager.h"
#include "detection/DetectionFailedException.h"
#include "detection/IInterpreter.h"
#include "detection/IInterpreterDescriptor.h"
#include "log/Logger.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Detection;

// Shared by the tests in this program, and emptied when a Manager is constructed.
std::vector<std::string> calls;
// Working objects not yet handed back.
int live = 0;

// What a test interpreter does besides recording its calls.
enum Trait
{
    // The values are separate bits, so they can be combined and are tested with &. Plain has no
    // bit set.
    Plain = 0,
    ThrowsInInterpret = 1,
    ThrowsInRelease = 2,
    Publishes = 4,
};

class Reader : public IInterpreterDescriptor
{
public:
    Reader(int id, int traits = Plain) : id(id), name("I" + std::to_string(id)), traits(traits)
    {
        // The list is named after the identifier, such as "L7" for 7, so a gathered parameter can
        // be traced to its reader.
        list.SetName(("L" + std::to_string(id)).c_str());
    }

    PluginManagerAPI::IPluginObject* CreateInstance() override { return new Instance(*this); }
    void ReleaseInstance(PluginManagerAPI::IPluginObject* instance) override
    {
        // The object is deleted before the throw, so live drops even when the release fails, and a
        // test can tell a failed release from a forgotten one.
        delete instance;
        if (traits & ThrowsInRelease)
        {
            throw DetectionFailedException("release failed");
        }
    }
    void Release() override {}
    const char* GetName() override { return name.c_str(); }
    PluginManagerAPI::PluginID GetPluginID() override { return id; }
    int GetVersion() override { return 2; }

    // Published by a reader that Publishes; outlives its working objects.
    ParameterList list;

private:
    class Instance : public IInterpreter
    {
    public:
        explicit Instance(Reader& reader) : reader(reader) { ++live; }
        ~Instance() override { --live; }
        ParameterList* GetParameterList() override
        {
            // A null pointer means that this interpreter has no parameters to publish.
            return reader.traits & Publishes ? &reader.list : nullptr;
        }
        void Interpret(const IResultDatabase*) override
        {
            // Throws before recording, so a failed interpretation leaves no entry in calls.
            if (reader.traits & ThrowsInInterpret)
            {
                throw DetectionFailedException("interpreter failed");
            }
            calls.push_back("interpret " + reader.name);
        }
        void Save() override { calls.push_back("save " + reader.name); }

    private:
        // A reference back to the descriptor, which must therefore outlive its working objects.
        Reader& reader;
    };

    int id;
    std::string name;
    int traits;
};

// Leaves out level and time; these tests compare category and text only.
class LogCapture : public Log::ILogOutput
{
public:
    void Write(int, const char* category, const time_t*, const char* text) override
    {
        lines.push_back(std::string(category) + " " + text);
    }
    std::vector<std::string> lines;
};

// An interpreter manager that searches nothing on disk. The readers must outlive it.
class Manager : public InterpreterManager
{
public:
    explicit Manager(const std::vector<std::unique_ptr<Reader>>& readers)
    {
        // The output and the logger are connected before the interpreters are registered. log is
        // declared before logger, so it is destroyed after it.
        logger.AddLogOutput(&log);
        SetLogger(&logger);
        for (const auto& reader : readers)
        {
            RegisterPlugin(reader.get());
        }
        // Starts each test with an empty record, whatever the test before it left behind.
        calls.clear();
    }

    LogCapture log;

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList&) override {}

private:
    Log::Logger logger;
};

// Readers of the given identifiers, each with its traits (Plain when not listed).
std::vector<std::unique_ptr<Reader>> Readers(std::vector<int> ids, std::map<int, int> traits = {})
{
    std::vector<std::unique_ptr<Reader>> readers;
    for (int id : ids)
    {
        // Looking up an absent identifier inserts 0 into the map, which is Plain. The map is taken
        // by value, so the caller's is untouched.
        readers.push_back(std::make_unique<Reader>(id, traits[id]));
    }
    return readers;
}

TEST(InterpreterManagerTest, InterpretsAndSavesInRegistrationOrder)
{
    // Identifiers out of numerical order tell registration order from sorting by identifier.
    const auto readers = Readers({3, 1, 2});
    Manager manager(readers);
    ResultDatabase database;

    manager.SaveResults();
    manager.InterpretResults(&database);

    EXPECT_EQ((std::vector<std::string>{"save I3", "save I1", "save I2", "interpret I3",
                                        "interpret I1", "interpret I2"}),
              calls);
    // Six calls but three lines: interpreting logs a success line for each interpreter, saving
    // logs none.
    EXPECT_EQ(
        (std::vector<std::string>{
            "Detection::InterpreterManager Interpreter(ID=3 Name=I3 Version=2) ran with success.",
            "Detection::InterpreterManager Interpreter(ID=1 Name=I1 Version=2) ran with success.",
            "Detection::InterpreterManager Interpreter(ID=2 Name=I2 Version=2) ran with success.",
        }),
        manager.log.lines);
    EXPECT_EQ(0, live);
}

TEST(InterpreterManagerTest, StopsAtAnInterpreterThatThrowsAndTakesItsObjectBack)
{
    // The middle one fails, which leaves one interpreter before it that must have run and one
    // after it that must not.
    const auto readers = Readers({1, 2, 3}, {{2, ThrowsInInterpret}});
    Manager manager(readers);
    ResultDatabase database;

    EXPECT_THROW(manager.InterpretResults(&database), DetectionFailedException);

    EXPECT_EQ(std::vector<std::string>{"interpret I1"}, calls);
    // The single line is I1's success; the manager logs nothing of its own about the failure of
    // I2.
    EXPECT_EQ(1u, manager.log.lines.size());
    EXPECT_EQ(0, live);
}

TEST(InterpreterManagerTest, AFailingReleaseReachesTheCallerInsteadOfEndingTheProcess)
{
    const auto readers = Readers({1, 2}, {{1, ThrowsInRelease}});
    Manager manager(readers);
    ResultDatabase database;

    // An exception leaving a destructor would normally end the process, so the manager has to hand
    // the object back in a way that lets the exception out.
    EXPECT_THROW(manager.SaveResults(), DetectionFailedException);
    EXPECT_THROW(manager.InterpretResults(&database), DetectionFailedException);

    // I1 did its work both times before the release failed, and I2 was never reached.
    EXPECT_EQ((std::vector<std::string>{"save I1", "interpret I1"}), calls);
    EXPECT_EQ(0, live);
}

TEST(InterpreterManagerTest, GathersPublishedListsNumberedInPublishingOrderOnEveryRun)
{
    // Reader 8 publishes nothing, so it must neither get an entry nor use up a number: 7 becomes 0
    // and 9 becomes 1.
    const auto readers = Readers({7, 8, 9}, {{7, Publishes}, {9, Publishes}});
    readers[2]->list.SetLabel("Nine");
    readers[2]->list.SetDescription("the third");
    Manager manager(readers);
    ResultDatabase database;

    manager.InterpretResults(&database);
    // The second run appends to the first run's entries, so two lists become four parameters, and
    // the numbering starts again at 0.
    manager.InterpretResults(&database);

    ParameterList* gathered = manager.GetParameterList();
    ASSERT_EQ(4u, gathered->GetCount());
    const struct
    {
        int id;
        Reader* reader;
    } expected[] = {
        {0, readers[0].get()}, {1, readers[2].get()}, {0, readers[0].get()}, {1, readers[2].get()}};
    for (unsigned i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        Parameter* parameter = gathered->GetAt(i);
        EXPECT_EQ(ParameterType::SubList, parameter->GetType());
        EXPECT_EQ(expected[i].id, parameter->GetID());
        ParameterList* held = nullptr;
        parameter->GetList(&held);
        // Comparing addresses shows that the parameter refers to the reader's own list and not to
        // a copy.
        EXPECT_EQ(&expected[i].reader->list, held);
        EXPECT_STREQ(held->GetName().c_str(), parameter->GetName());
        EXPECT_STREQ(held->GetLabel().c_str(), parameter->GetLabel());
        EXPECT_STREQ(held->GetDescription().c_str(), parameter->GetDescription());
        EXPECT_FALSE(parameter->IsReadOnly());
        EXPECT_TRUE(parameter->IsEnabled());
    }
    // Guards against the loop passing merely because both labels are empty.
    EXPECT_STREQ("Nine", gathered->GetAt(1)->GetLabel());
}

TEST(InterpreterManagerTest, DoesNothingWithoutInterpreters)
{
    Manager manager({});
    ResultDatabase database;
    manager.InterpretResults(&database);
    manager.SaveResults();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(manager.log.lines.empty());
    // The list exists even when nothing was published, so callers get an empty list and not null.
    ASSERT_NE(nullptr, manager.GetParameterList());
    EXPECT_EQ(0u, manager.GetParameterList()->GetCount());
}

} // namespace

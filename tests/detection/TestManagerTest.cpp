/*
 * Checks how a test manager orders tests by their dependencies, refuses unusable graphs, runs the
 * tests and reports on them. A Probe stands for a test with given needs and records its name in
 * the global ran. Manager connects a logger and a database and registers the probes. LoadTests has
 * to come before Run, because it sets the run order. The globals outlast a single test: the
 * constructor clears ran, while note must be cleared by the test that sets it.
 */
#include "detection/TestManager.h"
#include "detection/DependencyCycleFoundException.h"
#include "detection/DependencyNotFoundException.h"
#include "detection/ITest.h"
#include "detection/TestLog.h"
#include "log/Logger.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Detection;

// Names in the order in which the tests finished their recording; a test that throws is missing
// from it.
std::vector<std::string> ran;
// Working objects not yet handed back.
int live = 0;
// What a running test writes to the detection's log, when not empty.
std::string note;

// An in-process test: records its name when it runs, or throws.
class Probe : public ITestDescriptor
{
public:
    // The needs are identifiers and may name tests that are not registered, which is how the
    // missing dependency cases are made.
    Probe(int id, const std::vector<int>& needs, bool throws = false)
        : id(id), name("T" + std::to_string(id)), throws(throws)
    {
        // The description is derived from the identifier, so need 99 reads "needs 99" in messages
        // and log lines.
        for (int need : needs)
        {
            dependencies.push_back(
                PluginDependency(need, ("needs " + std::to_string(need)).c_str()));
        }
    }

    PluginManagerAPI::IPluginObject* CreateInstance() override { return new Instance(*this); }
    void ReleaseInstance(PluginManagerAPI::IPluginObject* instance) override { delete instance; }
    void Release() override {}
    const char* GetName() override { return name.c_str(); }
    PluginManagerAPI::PluginID GetPluginID() override { return id; }
    // Ten times the identifier, so the version in a log line cannot be mistaken for the ID: T2 has
    // version 20.
    int GetVersion() override { return id * 10; }

private:
    class Instance : public ITest
    {
    public:
        explicit Instance(Probe& probe) : probe(probe) { ++live; }
        ~Instance() override { --live; }
        void Run(IResultDatabase*) override
        {
            // A test's own exception is of the same type that LoadTests uses for a missing
            // dependency. Identifier 0 and the text tell them apart.
            if (probe.throws)
            {
                throw DependencyNotFoundException(PluginDependency(0, "thrown by a test"));
            }
            ran.push_back(probe.name);
            if (!note.empty())
            {
                // The note is passed as an argument and not as the format, so a percent sign in it
                // is written as it stands.
                TestLog::Write(Log::LevelWarning, "Probe", "%s: %s", probe.name.c_str(),
                               note.c_str());
            }
        }

    private:
        Probe& probe;
    };

    int id;
    std::string name;
    bool throws;
};

// Keeps the level in the line, since refusals are logged at different levels: 1 for a cycle, 4 for
// a missing dependency.
class LogCapture : public Log::ILogOutput
{
public:
    void Write(int level, const char* category, const time_t*, const char* text) override
    {
        lines.push_back(std::to_string(level) + " " + category + " " + text);
    }
    std::vector<std::string> lines;
};

using Probes = std::vector<std::unique_ptr<Probe>>;

// A test manager that searches nothing on disk: its tests are registered in-process. The
// probes must outlive it (it releases them when destroyed).
class Manager : public TestManager
{
public:
    explicit Manager(const Probes& probes)
    {
        logger.AddLogOutput(&log);
        SetLogger(&logger);
        for (auto& probe : probes)
        {
            RegisterPlugin(probe.get());
        }
        // Makes ran describe this manager's tests only.
        ran.clear();
    }

    using TestManager::FindCycleDependency;

    // Can be called repeatedly after one LoadTests; the run order stays as it was loaded.
    void Run() { RunTests(&database); }

    // Returns a copy of ran, so the result stays valid after a temporary manager is gone. If a
    // test throws, the caller gets no result and has to read ran itself.
    std::vector<std::string> RunOrder()
    {
        LoadTests();
        Run();
        return ran;
    }

    LogCapture log;

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList&) override {}

private:
    Log::Logger logger;
    ResultDatabase database;
};

// Describes a test by its identifier and the identifiers it depends on, to keep the tables below
// short.
struct ProbeShape
{
    int id;
    std::vector<int> needs;
};

// The probes stand in the order of the shapes, and Manager registers them in that order, so the
// order in a table is the registration order.
Probes Make(const std::vector<ProbeShape>& shapes)
{
    Probes probes;
    for (const ProbeShape& shape : shapes)
    {
        probes.push_back(std::make_unique<Probe>(shape.id, shape.needs));
    }
    return probes;
}

// Turns 1, 3, 2 into "T1", "T3", "T2", the names that Probe builds from its identifiers.
std::vector<std::string> Names(std::initializer_list<int> ids)
{
    std::vector<std::string> names;
    for (int id : ids)
    {
        names.push_back("T" + std::to_string(id));
    }
    return names;
}

TEST(TestManagerRunOrder, RunsTestsAfterTheirDependencies)
{
    // The orders are exact, although other orders would satisfy the dependencies too. In "one
    // deferred", T1 keeps its place while T2 has to wait for T3, which gives 1, 3, 2. In
    // "deferring stays on", T3 and T4 need nothing but are registered after a test that had to
    // wait, so they are deferred as well and come out ahead of T2 and T1.
    const struct
    {
        const char* name;
        std::vector<ProbeShape> registered;
        std::vector<std::string> order;
    } cases[] = {
        {"nothing registered", {}, {}},
        {"one deferred", {{1, {}}, {2, {3}}, {3, {}}}, Names({1, 3, 2})},
        {"chain registered backwards", {{3, {2}}, {2, {1}}, {1, {}}}, Names({1, 2, 3})},
        {"chain registered forwards", {{1, {}}, {2, {1}}, {3, {2}}}, Names({1, 2, 3})},
        {"deferring stays on", {{1, {2}}, {2, {}}, {3, {}}, {4, {}}}, Names({4, 3, 2, 1})},
        // The sort alone would run T4 before T2.
        {"order mended", {{1, {3}}, {2, {}}, {3, {}}, {4, {2}}}, Names({3, 2, 4, 1})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the manager, so the probes are destroyed after it.
        const Probes probes = Make(c.registered);
        Manager manager(probes);
        EXPECT_EQ(c.order, manager.RunOrder());
        EXPECT_EQ(static_cast<int>(c.order.size()), manager.GetNumTests());
    }
}

TEST(TestManagerRunOrder, OrdersMoreThanThirtyTwoDeferredTests)
{
    // A chain of 40 registered from its far end, and 60 tests with dependencies drawn from a
    // fixed pseudo-random sequence (each only on later identifiers, so there is no cycle).
    std::vector<ProbeShape> chain;
    std::vector<std::string> backwards;
    for (int id = 1; id <= 40; ++id)
    {
        // Each test needs the next one and T40 needs none, so the only valid order is T40 down to
        // T1.
        chain.push_back({id, id < 40 ? std::vector<int>{id + 1} : std::vector<int>{}});
        backwards.insert(backwards.begin(), "T" + std::to_string(id));
    }
    // Both temporaries last until the end of the statement and are destroyed in reverse order, so
    // the probes outlive the manager here as well.
    EXPECT_EQ(backwards, Manager(Make(chain)).RunOrder());

    std::vector<ProbeShape> graph;
    unsigned int seed = 12345;
    for (int id = 1; id <= 60; ++id)
    {
        ProbeShape shape{id, {}};
        for (int other = id + 1; other <= 60; ++other)
        {
            // Unsigned arithmetic wraps around without undefined behaviour, so the same graph
            // arises in each run.
            seed = seed * 1103515245u + 12345u;
            // Uses the upper bits, because the low bits of such a generator repeat after a few
            // steps. Roughly one in seven of the 1770 possible pairs becomes a dependency.
            if ((seed >> 16) % 7 == 0)
            {
                shape.needs.push_back(other);
            }
        }
        graph.push_back(shape);
    }
    const std::vector<std::string> order = Manager(Make(graph)).RunOrder();
    // Needed before the search below: a name missing from the order would be found at end(), which
    // counts as later than every real position.
    ASSERT_EQ(60u, order.size());
    for (const ProbeShape& shape : graph)
    {
        const auto position = std::find(order.begin(), order.end(), "T" + std::to_string(shape.id));
        for (int need : shape.needs)
        {
            // Compares positions and not a fixed order, since many orders are valid for this
            // graph.
            EXPECT_LT(std::find(order.begin(), order.end(), "T" + std::to_string(need)), position)
                << "T" << shape.id << " ran before T" << need;
        }
    }
}

TEST(TestManagerDependencies, RefusesMissingDependenciesAndCycles)
{
    const std::string cycle = "1 Detection::TestManager Dependency cycle found between ";
    const std::string missing = "4 Detection::TestManager Test(ID=";
    // T9 needs nothing and is registered first, so that one test is already placed when the
    // refusal comes. In "missing behind another test" the manager follows T1 to T2 and blames T2,
    // whose need 99 is the one not registered. A cycle is reported by the first test found to be
    // part of it: T1 in "mutual", but T2 where T1 only leads into the cycle.
    const struct
    {
        const char* name;
        std::vector<ProbeShape> registered;
        std::string logLine;
        std::string message;
    } cases[] = {
        {"missing",
         {{9, {}}, {1, {99}}},
         missing + "1 Name=T1) is missing a dependency(ID=99 Desc=needs 99)",
         "The application exited because the following dependency could not be found:\r\n"
         "ID: 99\r\nDescription: needs 99"},
        {"missing behind another test",
         {{9, {}}, {1, {2}}, {2, {99}}},
         missing + "2 Name=T2) is missing a dependency(ID=99 Desc=needs 99)",
         "The application exited because the following dependency could not be found:\r\n"
         "ID: 99\r\nDescription: needs 99"},
        {"self",
         {{9, {}}, {1, {1}}},
         cycle + "test(ID=1 Name=T1) and dependency(ID=1 Desc=needs 1)",
         "The application exited because the following test is in a dependency cycle:\r\n"
         "ID: 1\r\nName: T1"},
        {"mutual",
         {{9, {}}, {1, {2}}, {2, {1}}},
         cycle + "test(ID=1 Name=T1) and dependency(ID=2 Desc=needs 2)",
         "The application exited because the following test is in a dependency cycle:\r\n"
         "ID: 1\r\nName: T1"},
        // T1 leads into the cycle of T2 and T3 without being part of it.
        {"cycle not through the test checked",
         {{9, {}}, {1, {2}}, {2, {3}}, {3, {2}}},
         cycle + "test(ID=2 Name=T2) and dependency(ID=3 Desc=needs 3)",
         "The application exited because the following test is in a dependency cycle:\r\n"
         "ID: 2\r\nName: T2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Probes probes = Make(c.registered);
        Manager manager(probes);
        // Stays empty if LoadTests does not throw, and the comparison below then fails.
        std::string message;
        try
        {
            manager.LoadTests();
        }
        catch (const TestManagerException& failure)
        {
            message = failure.GetErrorMsg();
        }
        EXPECT_EQ(c.message, message);
        // The whole log is compared, so a refusal must be logged exactly once, with no further
        // lines.
        EXPECT_EQ(std::vector<std::string>{c.logLine}, manager.log.lines);
        // The test placed before the failing one stays in the run order.
        EXPECT_EQ(1, manager.GetNumTests());
    }
}

TEST(TestManagerDependencies, FindCycleDependencyEndsOnEveryGraph)
{
    // T1 leads into the loop of T2 and T3, and T4 needs the unregistered 77. LoadTests is not
    // called, since it would refuse this graph.
    const Probes probes = Make({{1, {2}}, {2, {3}}, {3, {2}}, {4, {77}}});
    Manager manager(probes);
    EXPECT_TRUE(manager.FindCycleDependency(2, 3));
    // Equal identifiers count as a cycle even though 5 is not registered.
    EXPECT_TRUE(manager.FindCycleDependency(5, 5));
    // From 2 the search goes to 3 and back to 2 without ever meeting 1. It has to notice the
    // repetition, or it would not end.
    EXPECT_FALSE(manager.FindCycleDependency(1, 2));
    // The path from 4 stops at 77, which has no dependencies to follow; starting at 77 itself
    // gives the same answer.
    EXPECT_FALSE(manager.FindCycleDependency(1, 4));
    EXPECT_FALSE(manager.FindCycleDependency(1, 77));
}

// Several observers write into one shared list, which shows the order in which they are told. The
// list must outlive them.
class CountingObserver : public TestManager::TestObserver
{
public:
    CountingObserver(const char* name, std::vector<std::string>& calls) : name(name), calls(calls)
    {
    }
    void OnTestCompleted(TestManager* manager) override
    {
        // Reads the counters during the notification. "A1/2" means that observer A was told with 1
        // test completed out of 2, so the manager has to count a test before it notifies.
        calls.push_back(name + std::to_string(manager->GetNumTestCompleted()) + "/" +
                        std::to_string(manager->GetNumTests()));
    }

private:
    std::string name;
    std::vector<std::string>& calls;
};

TEST(TestManagerRun, CountsLogsAndTellsObserversInOrder)
{
    const Probes probes = Make({{1, {}}, {2, {}}});
    Manager manager(probes);
    std::vector<std::string> calls;
    CountingObserver first("A", calls);
    CountingObserver second("B", calls);
    manager.AddTestObserver(&first);
    manager.AddTestObserver(&second);

    manager.LoadTests();
    manager.Run();
    // The second run continues the completed count instead of resetting it, while the number of
    // tests stays 2; hence entries such as "A3/2".
    manager.Run();

    EXPECT_EQ(4, manager.GetNumTestCompleted());
    EXPECT_EQ(
        (std::vector<std::string>{"A1/2", "B1/2", "A2/2", "B2/2", "A3/2", "B3/2", "A4/2", "B4/2"}),
        calls);
    // Index 1 is the second test's line of the first run. The call to at throws if the line is
    // missing, which fails the test without reading out of range.
    EXPECT_EQ("4 Detection::TestManager Test(ID=2 Name=T2 Version=20) ran with success.",
              manager.log.lines.at(1));
}

TEST(TestManagerRun, StopsAtATestThatThrows)
{
    Probes probes;
    probes.push_back(std::make_unique<Probe>(1, std::vector<int>{}));
    // The third argument makes T2 throw when it runs; loading it still succeeds.
    probes.push_back(std::make_unique<Probe>(2, std::vector<int>{}, true));
    probes.push_back(std::make_unique<Probe>(3, std::vector<int>{}));
    Manager manager(probes);
    std::vector<std::string> calls;
    CountingObserver observer("A", calls);
    manager.AddTestObserver(&observer);

    EXPECT_THROW(manager.RunOrder(), DependencyNotFoundException);

    // T1 finished, T2 threw before recording its name, and T3 was never started.
    EXPECT_EQ(Names({1}), ran);
    // T2's working object was handed back although its run ended in an exception.
    EXPECT_EQ(0, live);
    // The failed test is neither counted nor announced to the observer, and it gets no success
    // line.
    EXPECT_EQ(1, manager.GetNumTestCompleted());
    EXPECT_EQ(std::vector<std::string>{"A1/3"}, calls);
    EXPECT_EQ(1u, manager.log.lines.size());
}

TEST(TestManagerRun, TestsWriteToTheDetectionLogOnlyWhileTheyRun)
{
    const Probes probes = Make({{1, {}}});
    Manager manager(probes);
    // As a format string, "% o" would be a conversion, so the text arrives unchanged only if it is
    // treated as plain data.
    note = "100% of nothing";
    manager.LoadTests();
    manager.Run();
    // The note is global; left set, it would add lines to the log of later tests.
    note.clear();
    // No test is running, so this line must not reach the manager's log, although the manager
    // still exists.
    TestLog::Write(Log::LevelError, "Probe", "after the run");

    // The test's own line comes first, because the success line is written after the test returns.
    EXPECT_EQ((std::vector<std::string>{
                  "2 Probe T1: 100% of nothing",
                  "4 Detection::TestManager Test(ID=1 Name=T1 Version=10) ran with success."}),
              manager.log.lines);
}

} // namespace

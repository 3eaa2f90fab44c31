/*
 * Orders the tests by their dependencies and runs them one by one into the result database.
 * Loading checks each dependency for being registered and free of cycles, then fills runOrder:
 * tests whose dependencies are already placed keep registration order, and from the first one that
 * must wait, all the rest are sorted separately and appended. RunTests follows that list and does
 * no checking of dependencies itself, so loading has to come first. After each test the completed
 * count rises and the observers are told.
 */
#include "detection/TestManager.h"

#include "detection/DependencyCycleFoundException.h"
#include "detection/DependencyNotFoundException.h"
#include "detection/ITest.h"
#include "detection/PluginSearch.h"
#include "detection/TestLog.h"
#include "log/Logger.h"
#include "pluginmanager/ScopedPluginInstance.h"
#include "pluginmanager/ScopedPluginIterator.h"

#include <algorithm>

namespace Detection
{
namespace
{

const char* const Category = "Detection::TestManager";

// Looks at direct dependencies only; a dependency reached through another test gives false.
bool DependsOn(const ITestDescriptor* test, int32_t id)
{
    const vek::Vector<PluginDependency>& dependencies = test->GetPluginDependencies();
    return std::any_of(dependencies.begin(), dependencies.end(),
                       [id](const PluginDependency& e) { return e.GetPluginID().id == id; });
}

// x precedes y when x depends directly on y. This is no strict weak ordering, so no
// standard sort may use it; this insertion sort stays within the list for any comparison.
void SortDeferred(vek::Vector<ITestDescriptor*>& deferred)
{
    auto precedes = [](ITestDescriptor* x, ITestDescriptor* y)
    { return DependsOn(x, y->GetPluginID().id); };
    for (std::size_t k = 1; k < deferred.size(); ++k)
    {
        ITestDescriptor* v = deferred[k];
        // A new head is handled apart. Past this branch v is known not to precede deferred[0],
        // which makes that element the stop for the loop below: j cannot fall under 1, so
        // deferred[j - 1] stays inside the list.
        if (precedes(v, deferred[0]))
        {
            // The ranges overlap and shift one place right, so the move has to start at the back
            // to keep from overwriting elements not yet moved.
            std::move_backward(deferred.begin(), deferred.begin() + k, deferred.begin() + k + 1);
            deferred[0] = v;
            continue;
        }
        std::size_t j = k;
        while (precedes(v, deferred[j - 1]))
        {
            deferred[j] = deferred[j - 1];
            --j;
        }
        deferred[j] = v;
    }
}

// The sort above orders chains, but not every graph: when it left a test before one of its
// dependencies, re-order topologically, taking the earliest ready test of `order` each time
// so that the sort's order holds wherever the dependencies allow. Cycles were refused before.
void RestoreDependencyOrder(vek::Vector<ITestDescriptor*>& order)
{
    auto waitsFor = [](ITestDescriptor* test, auto first, auto last)
    {
        // The range may include the test itself, which is harmless because a test that depends on
        // itself was refused as a cycle.
        return std::any_of(first, last,
                           [test](ITestDescriptor* other)
                           { return DependsOn(test, other->GetPluginID().id); });
    };
    bool ordered = true;
    for (auto test = order.begin(); test != order.end() && ordered; ++test)
    {
        // Only the tests after this one matter: a dependency further back in the list has its turn
        // earlier.
        ordered = !waitsFor(*test, test + 1, order.end());
    }
    if (ordered)
    {
        return;
    }
    // Say 1 needs 3 and 4 needs 2, registered as 1, 2, 3, 4. The insertion sort moves nothing, as
    // 4 is compared with 1 and 3 but not with 2, and the reversal gives 4, 3, 2, 1, with 4 ahead
    // of 2. Here 4 has to wait, so 3 and 2 are taken, then 4, then 1.
    vek::Vector<ITestDescriptor*> pending = order;
    order.clear();
    while (!pending.empty())
    {
        // Without cycles some pending test depends on no other pending one, so the search finds an
        // element and the dereference below is valid. Each round removes one test, which ends the
        // loop.
        auto ready = std::find_if(pending.begin(), pending.end(),
                                  [&](ITestDescriptor* test)
                                  { return !waitsFor(test, pending.begin(), pending.end()); });
        order.push_back(*ready);
        pending.erase(ready);
    }
}

} // namespace

TestManager::TestManager() : numTestCompleted(0), logger(nullptr) {}

TestManager::~TestManager() = default;

void TestManager::SetLogger(Log::Logger* newLogger)
{
    // Null is ignored, so a logger once set cannot be taken away again.
    if (newLogger != nullptr)
    {
        logger = newLogger;
    }
}

void TestManager::AddTestObserver(TestObserver* observer)
{
    // The pointer is stored as given and called after each completed test, so it must be non-null
    // and stay valid during later runs.
    observers.push_back(observer);
}

void TestManager::LoadTests()
{
    // A nonzero result is logged but not thrown, and no run order is built from this load.
    if (Load() != 0)
    {
        if (logger != nullptr)
        {
            logger->LogInfo(Category, "Failed PluginManager::Load()");
        }
        return;
    }
    BuildRunOrder();
}

void TestManager::BuildRunOrder()
{
    // Identifiers of the tests this call has already put in runOrder, in registration order.
    vek::Vector<int32_t> placed;
    vek::Vector<ITestDescriptor*> deferred;
    // Never cleared: once one test waits, every later test waits too.
    bool deferring = false;
    PluginManagerAPI::ScopedPluginIterator iterator(*this, CreateIterator());
    for (PluginManagerAPI::IPlugin* plugin = iterator->First(); plugin != nullptr;
         plugin = iterator->Next())
    {
        // The cast is unchecked: every plug-in registered with this manager must be an
        // ITestDescriptor.
        ITestDescriptor* test = static_cast<ITestDescriptor*>(plugin);
        const vek::Vector<PluginDependency> dependencies = test->GetPluginDependencies();
        for (const PluginDependency& dependency : dependencies)
        {
            // This check comes first, so an unknown identifier is reported as missing before any
            // search for cycles starts from it.
            if (!IsRegistered(dependency.GetPluginID()))
            {
                if (logger != nullptr)
                {
                    logger->LogInfo(
                        Category, "Test(ID=%d Name=%s) is missing a dependency(ID=%d Desc=%s)",
                        static_cast<int>(test->GetPluginID().id), test->GetName(),
                        static_cast<int>(dependency.GetPluginID().id), dependency.GetDescription());
                }
                throw DependencyNotFoundException(dependency);
            }
            if (FindCycleDependency(test->GetPluginID(), dependency.GetPluginID()))
            {
                if (logger != nullptr)
                {
                    logger->Log(Log::LevelError, Category,
                                "Dependency cycle found between test(ID=%d Name=%s) and "
                                "dependency(ID=%d Desc=%s)",
                                static_cast<int>(test->GetPluginID().id), test->GetName(),
                                static_cast<int>(dependency.GetPluginID().id),
                                dependency.GetDescription());
                }
                throw DependencyCycleFoundException(test);
            }
            if (std::find(placed.begin(), placed.end(), dependency.GetPluginID().id) ==
                placed.end())
            {
                deferring = true;
            }
        }
        if (deferring)
        {
            // With 1, 2, 3, 4 registered and only 2 needing 3, test 1 is placed while 2, 3 and 4
            // land here, although 4 needs nothing. The sort leaves them alone and the reversal
            // makes the final order 1, 4, 3, 2.
            deferred.push_back(test);
        }
        else
        {
            placed.push_back(test->GetPluginID().id);
            runOrder.push_back(test);
        }
    }
    SortDeferred(deferred);
    // The sort puts a dependent test before what it depends on, so the list must be turned round
    // for dependencies to run first.
    std::reverse(deferred.begin(), deferred.end());
    RestoreDependencyOrder(deferred);
    // Appending is enough, because a test placed earlier depends only on tests placed before it
    // and so on none of the deferred ones.
    runOrder.insert(runOrder.end(), deferred.begin(), deferred.end());
}

bool TestManager::FindCycleDependency(const PluginManagerAPI::PluginID& test,
                                      const PluginManagerAPI::PluginID& dependency)
{
    // Each search starts with an empty list, since the answer depends on which test the path has
    // to return to.
    vek::Vector<int32_t> expanded;
    return SearchCycle(test, dependency, expanded);
}

bool TestManager::SearchCycle(const PluginManagerAPI::PluginID& test,
                              const PluginManagerAPI::PluginID& dependency,
                              vek::Vector<int32_t>& expanded)
{
    // Reaching the starting test again closes the cycle. A test that lists itself is caught here
    // on the first call.
    if (test == dependency)
    {
        return true;
    }
    // A cycle that does not pass through `test`, or an identifier no test has, ends here.
    if (std::find(expanded.begin(), expanded.end(), dependency.id) != expanded.end())
    {
        return false;
    }
    // Marking before descending keeps the recursion finite. If 3 needs 1, while 1 and 2 need each
    // other, a search for 3 expands 1 and 2, meets 1 again and returns false; that cycle is
    // refused on the turn of 1 or 2 in BuildRunOrder.
    expanded.push_back(dependency.id);
    PluginManagerAPI::ScopedPluginIterator found(*this, FindPlugin(dependency));
    if (found.Get() == nullptr)
    {
        // An unregistered identifier is no cycle. BuildRunOrder throws for it when it handles the
        // test that lists it.
        return false;
    }
    const vek::Vector<PluginDependency> dependencies =
        static_cast<ITestDescriptor*>(found->Current())->GetPluginDependencies();
    for (const PluginDependency& next : dependencies)
    {
        if (SearchCycle(test, next.GetPluginID(), expanded))
        {
            return true;
        }
    }
    return false;
}

void TestManager::RunTests(IResultDatabase* database)
{
    // The scope's destructor puts the previous test log back even when a test throws.
    const TestLog::Scope testLog(logger);
    for (ITestDescriptor* descriptor : runOrder)
    {
        PluginManagerAPI::ScopedPluginInstance instance(descriptor);
        RequireWorkingObject(instance, descriptor);
        // An exception from a test leaves the loop: the test is not counted, observers are not
        // told of it and the remaining tests do not run.
        instance.As<ITest>()->Run(database);
        if (logger != nullptr)
        {
            logger->LogInfo(Category, "Test(ID=%d Name=%s Version=%d) ran with success.",
                            static_cast<int>(descriptor->GetPluginID().id), descriptor->GetName(),
                            descriptor->GetVersion());
        }
        instance.Release();
        // Counted before the observers are called, so one that asks for the completed number sees
        // this test included.
        ++numTestCompleted;
        NotifyObservers();
    }
}

int TestManager::GetNumTests() const
{
    return static_cast<int>(runOrder.size());
}

int TestManager::GetNumTestCompleted() const
{
    return numTestCompleted;
}

void TestManager::NotifyObservers()
{
    for (TestObserver* observer : observers)
    {
        observer->OnTestCompleted(this);
    }
}

void TestManager::GetSearchPatterns(PluginManagerAPI::SearchPatternList& patterns)
{
    patterns.push_back(ProgramDirectoryPattern("*.tst"));
}

PluginManagerAPI::PluginManager::ErrorResponse TestManager::OnEndLoadDLL(std::string path,
                                                                         Error error)
{
    return RefuseFailedModule(logger, Category, path, error);
}

} // namespace Detection

#pragma once

#include "common/src/base/Vector.h"
#include "detection/ITestDescriptor.h"
#include "platform/Export.h"
#include "pluginmanager/PluginManager.h"

namespace Log
{
class Logger;
}

namespace Detection
{

class IResultDatabase;

// Loads the test plug-ins ("*.tst" below the host program's directory), checks their
// dependencies, orders them so that tests run after what they depend on, and runs them
// against a result database, telling the observers after each test.
class HWPROBE_API TestManager : public PluginManagerAPI::PluginManager
{
public:
    // Implemented by the host; told after each completed test.
    class TestObserver
    {
    public:
        virtual void OnTestCompleted(TestManager* manager) = 0;

    protected:
        ~TestObserver() = default;
    };

    void SetLogger(Log::Logger* logger);
    void AddTestObserver(TestObserver* observer);
    // Call once: a second call appends every registered test to the run order again.
    void LoadTests();
    void RunTests(IResultDatabase* database);
    int GetNumTests() const;
    int GetNumTestCompleted() const;

    TestManager(const TestManager&) = delete;
    TestManager& operator=(const TestManager&) = delete;

protected:
    friend class Application;
    TestManager();
    ~TestManager() override;

    void NotifyObservers();
    // Whether `test` is reached from `dependency` along dependency lists.
    bool FindCycleDependency(const PluginManagerAPI::PluginID& test,
                             const PluginManagerAPI::PluginID& dependency);

    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& patterns) override;
    ErrorResponse OnEndLoadDLL(std::string path, Error error) override;

private:
    void BuildRunOrder();
    bool SearchCycle(const PluginManagerAPI::PluginID& test,
                     const PluginManagerAPI::PluginID& dependency, vek::Vector<int32_t>& expanded);

    vek::Vector<TestObserver*> observers;
    vek::Vector<ITestDescriptor*> runOrder;
    int numTestCompleted;
    Log::Logger* logger;
};

} // namespace Detection

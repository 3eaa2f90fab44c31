#pragma once

#include "common/src/base/Vector.h"
#include "detection/ITestDescriptor.h"
#include "platform/Export.h"

namespace Log
{
class Logger;
}

namespace Detection
{

class IResultDatabase;

// Loads the test plug-ins, orders them by their dependencies and runs them against a result
// database, telling the observers after each test.
class HWPROBE_API TestManager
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
    void LoadTests();
    void RunTests(IResultDatabase* database);
    int GetNumTests() const;
    int GetNumTestCompleted() const;

    TestManager(const TestManager&) = delete;
    TestManager& operator=(const TestManager&) = delete;

protected:
    friend class Application;
    TestManager();
    virtual ~TestManager();

    void NotifyObservers();

private:
    vek::Vector<TestObserver*> observers;
    vek::Vector<ITestDescriptor*> runOrder;
    int numTestCompleted;
    Log::Logger* logger;
};

} // namespace Detection

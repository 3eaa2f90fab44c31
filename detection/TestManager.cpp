#include "detection/TestManager.h"

#include "detection/ITest.h"
#include "log/Logger.h"

namespace Detection
{

TestManager::TestManager() : numTestCompleted(0), logger(nullptr)
{
}

TestManager::~TestManager() = default;

void TestManager::SetLogger(Log::Logger* newLogger)
{
    if (newLogger != nullptr)
    {
        logger = newLogger;
    }
}

void TestManager::AddTestObserver(TestObserver* observer)
{
    observers.push_back(observer);
}

void TestManager::LoadTests()
{
    // Test modules are not searched for yet: the run order stays empty.
}

void TestManager::RunTests(IResultDatabase* database)
{
    for (ITestDescriptor* descriptor : runOrder)
    {
        ITest* instance = static_cast<ITest*>(descriptor->CreateInstance());
        instance->Run(database);
        if (logger != nullptr)
        {
            logger->LogInfo("Detection::TestManager", "Test(ID=%d Name=%s Version=%d) ran with success.",
                            static_cast<int>(descriptor->GetPluginID().id), descriptor->GetName(),
                            descriptor->GetVersion());
        }
        descriptor->ReleaseInstance(instance);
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

} // namespace Detection

/*
 * Drives a detection for the host, from creating the framework object to releasing it. The host
 * loads both kinds of plug-in first; Run then empties the current result database, lets the tests
 * fill it and hands the same database to the interpreters, and Save visits the interpreters again.
 * Loading, running and saving pass framework exceptions through Fail, so the host sees a single
 * exception type for them.
 */
#include "detection/Application.h"

#include "common/src/base/FormatString.h"
#include "detection/DetectionFailedException.h"
#include "detection/IInterpreterDescriptor.h"
#include "detection/ResultDBException.h"
#include "log/FileLogOutput.h"
#include "pluginmanager/ScopedPluginIterator.h"

namespace Detection
{
namespace
{
const char* const Category = "Detection::Application";
}

// The managers receive the logger's address in the body, once all members are constructed. The
// initializer takes only the address of builtInDatabase, which is declared later and not yet
// constructed at that point.
Application::Application() : resultDatabase(&builtInDatabase), defaultLogOutput(nullptr)
{
    testManager.SetLogger(&logger);
    interpreterManager.SetLogger(&logger);
}

Application::~Application()
{
    // Members go in reverse order afterwards: logger, interpreter manager, test manager,
    // database. The default output must go first, while nothing can log to it.
    delete defaultLogOutput;
    defaultLogOutput = nullptr;
}

void Application::Fail(const Exception& failure)
{
    logger.Log(Log::LevelError, Category, "Detection failed!");
    // The message goes in as an argument, so a percent sign in a plug-in's text is not read as a
    // format.
    logger.Log(Log::LevelError, Category, "%s", failure.GetErrorMsg());
    throw DetectionFailedException(failure.GetErrorMsg());
}

template <class Work> void Application::RunPluginWork(Work work)
{
    try
    {
        work();
    }
    catch (const ResultDBException& failure)
    {
        // ResultDBException derives from Exception, so its handler must stay first or this warning
        // would never be logged.
        logger.Log(Log::LevelWarning, Category,
                   "This exception should have been caught in the interpreter!");
        Fail(failure);
    }
    catch (const Exception& failure)
    {
        Fail(failure);
    }
}

void Application::Run()
{
    RunPluginWork(
        [this]
        {
            logger.LogInfo(Category, "Clearing result database.");
            resultDatabase->Clear();
            logger.LogInfo(Category, "Running tests...");
            // A failing test throws out of the work here, so the interpreters do not run on
            // partial results.
            testManager.RunTests(resultDatabase);
            logger.LogInfo(Category, "Finished running tests.");
            logger.LogInfo(Category, "Interpreting results...");
            interpreterManager.InterpretResults(resultDatabase);
            logger.LogInfo(Category, "Finished interpretation.");
        });
}

void Application::Save()
{
    // Interpreters fail towards the host as they do while running.
    RunPluginWork([this] { interpreterManager.SaveResults(); });
}

void Application::LoadTestDLLs()
{
    try
    {
        testManager.LoadTests();
    }
    catch (const Exception& failure)
    {
        Fail(failure);
    }
}

void Application::LoadInterpreterDLLs()
{
    try
    {
        interpreterManager.LoadInterpreters();
    }
    catch (const Exception& failure)
    {
        Fail(failure);
    }
}

void Application::RegisterInterpreter(IInterpreterDescriptor* descriptor)
{
    interpreterManager.RegisterPlugin(descriptor);
}

void Application::SetResultDatabase(IResultDatabase* database)
{
    // Ignoring null keeps resultDatabase usable at all times. The host keeps ownership of its
    // database: the destructor does not delete this pointer.
    if (database != nullptr)
    {
        resultDatabase = database;
    }
}

ParameterList* Application::GetParameterList()
{
    return interpreterManager.GetParameterList();
}

const char* Application::Name()
{
    return "Detection";
}

float Application::Version()
{
    return 1.1f;
}

void Application::AddTestObserver(TestManager::TestObserver* observer)
{
    testManager.AddTestObserver(observer);
}

vek::BasicString Application::Output()
{
    return resultDatabase->Dump();
}

vek::BasicString Application::GetLoadedPluginsInfo()
{
    vek::BasicString info;
    // Interpreters are listed before tests. A plug-in named Disk with version 3 adds "Disk , V.3"
    // and a line break; with no plug-ins the result is empty.
    for (PluginManagerAPI::PluginManager* manager :
         {static_cast<PluginManagerAPI::PluginManager*>(&interpreterManager),
          static_cast<PluginManagerAPI::PluginManager*>(&testManager)})
    {
        PluginManagerAPI::ScopedPluginIterator iterator(*manager, manager->CreateIterator());
        for (PluginManagerAPI::IPlugin* plugin = iterator->First(); plugin != nullptr;
             plugin = iterator->Next())
        {
            info += vek::FormatString("%s , V.%d\r\n", plugin->GetName(), plugin->GetVersion());
        }
    }
    return info;
}

void Application::UseDefaultLogOutput(const char* path)
{
    // The first path wins: later calls return without creating a second output.
    if (defaultLogOutput != nullptr)
    {
        return;
    }
    defaultLogOutput = new FileLogOutput(path, "w+t");
    logger.AddLogOutput(defaultLogOutput);
}

void Application::AddLogOutput(Log::ILogOutput* output)
{
    logger.AddLogOutput(output);
}

void Application::RemoveLogOutput(Log::ILogOutput* output)
{
    logger.RemoveLogOutput(output);
}

} // namespace Detection

Detection::IApplication* CreateApplication(Detection::IApplication** slot)
{
    // The slot must hold null or an earlier object, since it is read before it is written.
    // Releasing first also leaves it null if the constructor throws.
    ReleaseApplication(slot);
    *slot = new Detection::Application;
    return *slot;
}

void ReleaseApplication(Detection::IApplication** slot)
{
    if (*slot != nullptr)
    {
        delete *slot;
        *slot = nullptr;
    }
}

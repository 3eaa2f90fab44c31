/*
 * Takes the interpreters through two separate passes over the registered plug-ins: one lets each
 * read the results and gathers the parameter lists they offer, the other lets each save. Both
 * passes obtain a working object per plug-in, refuse a null one and release it before moving on.
 * The gathering list is owned here, while the lists added to it belong to the interpreters. An
 * exception from an interpreter ends the pass, so later ones are not reached.
 */
#include "detection/InterpreterManager.h"

#include "detection/IInterpreter.h"
#include "detection/PluginSearch.h"
#include "log/Logger.h"
#include "parameters/ParameterList.h"
#include "pluginmanager/ScopedPluginInstance.h"
#include "pluginmanager/ScopedPluginIterator.h"

namespace Detection
{
namespace
{
const char* const Category = "Detection::InterpreterManager";
}

InterpreterManager::InterpreterManager() : parameterList(new ParameterList), logger(nullptr) {}

InterpreterManager::~InterpreterManager()
{
    // The list goes before the base releases the interpreters whose lists it refers to.
    delete parameterList;
}

void InterpreterManager::SetLogger(Log::Logger* newLogger)
{
    // Null is ignored, so a logger once set stays set.
    if (newLogger != nullptr)
    {
        logger = newLogger;
    }
}

void InterpreterManager::LoadInterpreters()
{
    Load();
}

void InterpreterManager::InterpretResults(const IResultDatabase* database)
{
    // Published lists are numbered from 0 in publishing order, again on every run.
    int published = 0;
    PluginManagerAPI::ScopedPluginIterator iterator(*this, CreateIterator());
    for (PluginManagerAPI::IPlugin* interpreter = iterator->First(); interpreter != nullptr;
         interpreter = iterator->Next())
    {
        PluginManagerAPI::ScopedPluginInstance instance(interpreter);
        RequireWorkingObject(instance, interpreter);
        instance.As<IInterpreter>()->Interpret(database);
        if (logger != nullptr)
        {
            logger->LogInfo(Category, "Interpreter(ID=%d Name=%s Version=%d) ran with success.",
                            static_cast<int>(interpreter->GetPluginID().id), interpreter->GetName(),
                            interpreter->GetVersion());
        }
        if (ParameterList* list = instance.As<IInterpreter>()->GetParameterList())
        {
            // The number advances only when a list is added, which leaves no gaps: if the second
            // of three interpreters returns null, the first list gets 0 and the third
            // interpreter's gets 1.
            parameterList->AddSubList(published++, list, nullptr, false, true);
        }
        instance.Release();
    }
}

void InterpreterManager::SaveResults()
{
    PluginManagerAPI::ScopedPluginIterator iterator(*this, CreateIterator());
    for (PluginManagerAPI::IPlugin* interpreter = iterator->First(); interpreter != nullptr;
         interpreter = iterator->Next())
    {
        PluginManagerAPI::ScopedPluginInstance instance(interpreter);
        RequireWorkingObject(instance, interpreter);
        // This is not the ScopedPluginInstance that Interpret was called through, so whatever an
        // interpreter decided must survive the Release at the end of the first pass.
        instance.As<IInterpreter>()->Save();
        instance.Release();
    }
}

ParameterList* InterpreterManager::GetParameterList()
{
    return parameterList;
}

void InterpreterManager::GetSearchPatterns(PluginManagerAPI::SearchPatternList& patterns)
{
    patterns.push_back(ProgramDirectoryPattern("*.intr"));
}

PluginManagerAPI::PluginManager::ErrorResponse InterpreterManager::OnEndLoadDLL(std::string path,
                                                                                Error error)
{
    return RefuseFailedModule(logger, Category, path, error);
}

} // namespace Detection

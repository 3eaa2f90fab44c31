#include "detection/InterpreterManager.h"
#include "detection/DetectionFailedException.h"
#include "detection/IInterpreter.h"
#include "detection/IInterpreterDescriptor.h"
#include "log/Logger.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Detection;

std::vector<std::string> calls;
// Working objects not yet handed back.
int live = 0;

class Reader : public IInterpreterDescriptor
{
public:
    Reader(int id, bool throws = false, bool releaseThrows = false)
        : id(id), name("I" + std::to_string(id)), throws(throws), releaseThrows(releaseThrows)
    {
    }

    PluginManagerAPI::IPluginObject* CreateInstance() override { return new Instance(*this); }
    void ReleaseInstance(PluginManagerAPI::IPluginObject* instance) override
    {
        delete instance;
        if (releaseThrows)
        {
            throw DetectionFailedException("release failed");
        }
    }
    void Release() override {}
    const char* GetName() override { return name.c_str(); }
    PluginManagerAPI::PluginID GetPluginID() override { return id; }
    int GetVersion() override { return 2; }

private:
    class Instance : public IInterpreter
    {
    public:
        explicit Instance(Reader& reader) : reader(reader) { ++live; }
        ~Instance() override { --live; }
        ParameterList* GetParameterList() override { return nullptr; }
        void Interpret(const IResultDatabase*) override
        {
            if (reader.throws)
            {
                throw DetectionFailedException("interpreter failed");
            }
            calls.push_back("interpret " + reader.name);
        }
        void Save() override { calls.push_back("save " + reader.name); }

    private:
        Reader& reader;
    };

    int id;
    std::string name;
    bool throws;
    bool releaseThrows;
};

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
        logger.AddLogOutput(&log);
        SetLogger(&logger);
        for (const auto& reader : readers)
        {
            RegisterPlugin(reader.get());
        }
        calls.clear();
    }

    LogCapture log;

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList&) override {}

private:
    Log::Logger logger;
};

std::vector<std::unique_ptr<Reader>> Readers(std::vector<int> ids, int throwing = 0)
{
    std::vector<std::unique_ptr<Reader>> readers;
    for (int id : ids)
    {
        readers.push_back(std::make_unique<Reader>(id, id == throwing));
    }
    return readers;
}

TEST(InterpreterManagerTest, InterpretsAndSavesInRegistrationOrder)
{
    const auto readers = Readers({3, 1, 2});
    Manager manager(readers);
    ResultDatabase database;

    manager.SaveResults();
    manager.InterpretResults(&database);

    EXPECT_EQ((std::vector<std::string>{"save I3", "save I1", "save I2", "interpret I3",
                                        "interpret I1", "interpret I2"}),
              calls);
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
    const auto readers = Readers({1, 2, 3}, 2);
    Manager manager(readers);
    ResultDatabase database;

    EXPECT_THROW(manager.InterpretResults(&database), DetectionFailedException);

    EXPECT_EQ(std::vector<std::string>{"interpret I1"}, calls);
    EXPECT_EQ(1u, manager.log.lines.size());
    EXPECT_EQ(0, live);
}

TEST(InterpreterManagerTest, AFailingReleaseReachesTheCallerInsteadOfEndingTheProcess)
{
    std::vector<std::unique_ptr<Reader>> readers;
    readers.push_back(std::make_unique<Reader>(1, false, true));
    readers.push_back(std::make_unique<Reader>(2));
    Manager manager(readers);
    ResultDatabase database;

    EXPECT_THROW(manager.SaveResults(), DetectionFailedException);
    EXPECT_THROW(manager.InterpretResults(&database), DetectionFailedException);

    EXPECT_EQ((std::vector<std::string>{"save I1", "interpret I1"}), calls);
    EXPECT_EQ(0, live);
}

TEST(InterpreterManagerTest, DoesNothingWithoutInterpreters)
{
    Manager manager({});
    ResultDatabase database;
    manager.InterpretResults(&database);
    manager.SaveResults();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(manager.log.lines.empty());
    EXPECT_NE(nullptr, manager.GetParameterList());
}

} // namespace

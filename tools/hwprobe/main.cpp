// hwprobe: runs a detection on this machine with the plug-ins found beside the program and
// prints what it found.

#include "detection/DetectionFailedException.h"
#include "detection/IApplication.h"
#include "platform/Terminal.h"
#include "results/ResultDatabase.h"
#include "tools/hwprobe/ParametersView.h"
#include "tools/hwprobe/ResultsJson.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

namespace
{

const int ExitFailure = 1;
const int ExitUsage = 2;

// Owns the framework object for the length of a command.
class ApplicationHandle
{
public:
    ApplicationHandle() { CreateApplication(&application); }
    ~ApplicationHandle() { ReleaseApplication(&application); }
    ApplicationHandle(const ApplicationHandle&) = delete;
    ApplicationHandle& operator=(const ApplicationHandle&) = delete;

    Detection::IApplication* operator->() const { return application; }

private:
    Detection::IApplication* application = nullptr;
};

void PrintVersion()
{
    ApplicationHandle application;
    std::printf("%s %g\n", application->Name(), static_cast<double>(application->Version()));
}

// Draws "done/total" over itself on standard error while the tests run.
class ProgressObserver : public Detection::TestManager::TestObserver
{
public:
    void OnTestCompleted(Detection::TestManager* manager) override
    {
        const int done = manager->GetNumTestCompleted();
        const int total = manager->GetNumTests();
        std::fprintf(stderr, "\rRunning tests: %d/%d%s", done, total, done >= total ? "\n" : "");
        std::fflush(stderr);
    }
};

int Detect(const std::string& logPath, bool json)
{
    // The command's own database, so that the JSON form can walk every value (a value may
    // hold the tabs and line feeds that separate the dump's fields).
    Detection::ResultDatabase results;
    ApplicationHandle application;
    application->SetResultDatabase(&results);
    if (!logPath.empty())
    {
        application->UseDefaultLogOutput(logPath.c_str());
    }
    ProgressObserver progress;
    if (platform::IsStandardErrorTerminal())
    {
        application->AddTestObserver(&progress);
    }
    try
    {
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        application->Run();
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        std::fprintf(stderr, "hwprobe: detection failed: %s\n", failure.GetErrorMsg());
        return ExitFailure;
    }
    if (json)
    {
        const std::string text = ResultsAsJson(results, application->GetParameterList());
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    const vek::BasicString output = application->Output();
    std::fwrite(output.data(), 1, output.size(), stdout);
    const std::string configuration = ParametersAsText(application->GetParameterList());
    if (!configuration.empty())
    {
        std::printf("\nConfiguration:\n");
        std::fwrite(configuration.data(), 1, configuration.size(), stdout);
    }
    return 0;
}

// Lists the plug-ins found beside the program, one per line.
int ListPlugins()
{
    ApplicationHandle application;
    try
    {
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        std::fprintf(stderr, "hwprobe: loading plug-ins failed: %s\n", failure.GetErrorMsg());
        return ExitFailure;
    }
    // Lines end in "\r\n"; the terminal gets its own line ends.
    for (char c : application->GetLoadedPluginsInfo())
    {
        if (c != '\r')
        {
            std::fputc(c, stdout);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Detects what this machine can do and prints the results."};
    app.name("hwprobe");
    bool version = false;
    app.add_flag("--version", version, "Print the framework's name and version");

    std::string logPath;
    CLI::App* detect = app.add_subcommand("detect", "Run a detection and print its results");
    detect->add_option("--log", logPath, "Write the detection log to FILE")->type_name("FILE");
    bool json = false;
    detect->add_flag("--json", json,
                     "Print the results as one JSON object of key: [values], and the gathered "
                     "configuration as its member \"parameters\"");

    CLI::App* plugins = app.add_subcommand("plugins", "List the plug-ins found beside the program");

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& help)
    {
        return app.exit(help);
    }
    catch (const CLI::ParseError& error)
    {
        std::fprintf(stderr, "hwprobe: %s\n\n%s", error.what(), app.help().c_str());
        return ExitUsage;
    }

    if (version)
    {
        PrintVersion();
        return 0;
    }
    if (detect->parsed())
    {
        return Detect(logPath, json);
    }
    if (plugins->parsed())
    {
        return ListPlugins();
    }
    std::fprintf(stderr, "%s", app.help().c_str());
    return ExitUsage;
}

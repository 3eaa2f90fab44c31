// hwprobe: runs a detection on this machine with the plug-ins found beside the program and
// prints what it found.

#include "detection/DetectionFailedException.h"
#include "detection/IApplication.h"
#include "platform/Terminal.h"
#include "results/ResultDatabase.h"
#include "tools/hwprobe/ArchiveCommands.h"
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

// Loads the plug-ins and runs a detection; false, after saying why, when it fails.
bool RunDetection(const ApplicationHandle& application)
{
    try
    {
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        application->Run();
    }
    catch (const Detection::DetectionFailedException& failure)
    {
        std::fprintf(stderr, "hwprobe: detection failed: %s\n", failure.GetErrorMsg());
        return false;
    }
    return true;
}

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
    if (!RunDetection(application))
    {
        return ExitFailure;
    }
    if (json)
    {
        const std::string text = ResultsAsJson(results);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    const vek::BasicString output = application->Output();
    std::fwrite(output.data(), 1, output.size(), stdout);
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
    detect->add_flag("--json", json, "Print the results as one JSON object of key: [values]");

    CLI::App* plugins = app.add_subcommand("plugins", "List the plug-ins found beside the program");

    CLI::App* config = app.add_subcommand("config", "Export and import the configuration");
    config->require_subcommand(1);
    CLI::App* configExport =
        config->add_subcommand("export", "Run a detection and write the configuration it gathers");
    std::string format;
    configExport->add_option("--format", format, "The file's format")
        ->required()
        ->check(CLI::IsMember(ConfigurationFormats()));
    std::string output;
    configExport->add_option("--output", output, "Write to FILE instead of standard output")
        ->type_name("FILE");
    CLI::App* configImport = config->add_subcommand(
        "import", "Run a detection, read a configuration file into it and show what changed");
    std::string input;
    configImport->add_option("FILE", input, "The configuration file")->required();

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
    if (config->parsed())
    {
        ApplicationHandle application;
        if (!RunDetection(application))
        {
            return ExitFailure;
        }
        ParameterList* list = application->GetParameterList();
        return configExport->parsed() ? ExportConfiguration(list, format, output)
                                      : ImportConfiguration(list, input);
    }
    std::fprintf(stderr, "%s", app.help().c_str());
    return ExitUsage;
}
